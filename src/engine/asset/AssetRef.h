#pragma once
// A reference from one asset to another by name. Files hold the name; once every file of a load is read,
// the database resolves it to the asset of type T with that name. A name that resolves to nothing fails
// the load, so a loaded AssetRef with a name always points somewhere. An empty name (or null in the file)
// means "no reference".

#include <string>
#include <utility>

namespace lw {

template <class V>
struct AssetValue;

template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string name) : name_(std::move(name)) {}
    // For assets made in code: refers to `asset` directly, no resolution needed.
    AssetRef(T* asset) : ptr_(asset) {
        if (asset) name_ = asset->name;
    }

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

private:
    friend struct AssetValue<AssetRef<T>>;
    std::string name_;
    T* ptr_ = nullptr;
};

}  // namespace lw
