#pragma once
// Registers, with the running engine's object pool, every building template of the loaded assets (the
// working parts from the build factory, the look from BuildingLookSettings), the landing dust and the
// tile effect particles. A level calls it while it is built; registering again replaces the templates.

namespace lw {

class GameObject;
class Transform;
struct BuildPrefab;
struct BuildingLookSettings;

namespace BuildingLooks {

void RegisterAll();
// The graphics of one building under its "Gfx" transform.
void AddLook(GameObject& building, Transform& gfx, const BuildPrefab& prefab,
             const BuildingLookSettings& look);

}  // namespace BuildingLooks

}  // namespace lw
