#pragma once
// The menu scene's interface: the top bar, the four screens under the tab bar, the shared power list,
// the description panel and the flights of power pictures. It is built anew at every menu load; the tab
// that was chosen last is chosen again. The menu's group is handed to the game-wide interface (GameUI),
// which shows and hides it with the menu.
//
//   Menu/Canvas                      Canvas (0)
//     TouchArea                      InputController, behind everything
//     MainMenu                       UIContent, MainMenuUI, TabNavigation, MenuScreenController,
//                                    InventoryItemsController, InventorySortController, InventoryContext,
//                                    PowerEquipController, PowerFuseController, PowerDescriptionController,
//                                    NewItemsController, CoinController, ShopController, SettingsUI,
//                                    MenuPlayerStats (+ StatsController), BuildElementGenerator
//     Screens/Powers                 Summary (Attack, Defence, Fire/Earth/WaterBar),
//     Slots/<Defence|Target|Area> Screens/Craft                  Title, Hint, Slots/Slot0..2, FuseButton,
//     Warning/Text, Burst Screens/Map                    Title, LocationPlace (the location cards),
//     ElementForecast, PlayButton Screens/Shop                   Title, ChestPlace (the shop's chest)
//     List/Inventory                 the sliding panel: View/Content/Power (the entries)
//     TopBar                         Level (Icon, Count, Bar), Energy (Icon, Count, Bar), Coins (Icon,
//     Count),
//                                    Crystals (Icon, Count), Settings (Row/Sound, Row/Vibration, Button)
//     TabBar                         Powers, Craft, Map, Shop (each Icon, Label, Mark)
//     Popups/Description             PopupUI: Shade, Panel (Card, Rareness, Level, Element, Number, Type,
//                                    Description, ActionButton, UpgradeButton (Cost, Max), Refusal,
//                                    CloseButton)

namespace lw {

class BuildElementChecker;
class Button;
class Canvas;
class InventoryContext;
class InventoryItemsController;
class ItemUIAnimationController;
class MainMenuUI;
class MenuController;
class NewItemsController;
class PowerFuseController;
class UIContent;
struct MenuSettings;

struct MenuInterface {
    Canvas* canvas = nullptr;
    UIContent* group = nullptr;
    MainMenuUI* menu = nullptr;
    InventoryItemsController* inventory = nullptr;
    InventoryContext* context = nullptr;
    PowerFuseController* fuse = nullptr;
    NewItemsController* newItems = nullptr;
    ItemUIAnimationController* flights = nullptr;
    BuildElementChecker* checker = nullptr;
    Button* play = nullptr;
};

// Builds the menu in the scene being built (the menu scene).
MenuInterface BuildMenuInterface(const MenuSettings& settings);

// Connects the menu scene's controller to the menu: its tab follows the tab bar, and choosing a screen
// clears the fuse slots, drops flights in progress, slides the screens and the power list, rebinds the
// list to the screen and clears the equip tab's mark.
void BindMenuController(MenuController& controller, const MenuInterface& menu);

}  // namespace lw
