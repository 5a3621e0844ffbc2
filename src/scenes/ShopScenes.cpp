/*
 * Builds the equipment shop panel, the coin shop panel, the hats and the wardrobe scene. Layout
 * files supply the nodes; the code here finds them by child name, attaches the economy components
 * and fills in their lists. Items are known by index throughout, so names, sprites, lock states,
 * prices and buttons of one category must all follow the same order. Click handlers reach the
 * components through Ref, so they do nothing once their target is gone. RegisterShopScenes makes
 * the wardrobe loadable, while the two panels are handed out as prefabs.
 */
#include "scenes/ShopScenes.h"

#include <array>
#include <string>

#include "core/PostEndStage.h"
#include "core/ProfileKeys.h"
#include "economy/ArmasUi.h"
#include "economy/Armaduras.h"
#include "economy/Cascos.h"
#include "economy/EquipmentCatalog.h"
#include "economy/HatChoose.h"
#include "economy/InterfaceAnim.h"
#include "economy/MeshInfo.h"
#include "economy/MyMarket.h"
#include "economy/ShopViews.h"
#include "economy/ShoppingManager.h"
#include "economy/SpawnHat.h"
#include "platform/engine/Log.h"
#include "platform/framework/SceneLoader.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/fx/Tween.h"
#include "platform/services/LocalizedText.h"
#include "presentation/HuesoPos.h"
#include "presentation/Musica.h"
#include "scenes/Panels.h"
#include "scenes/Prices.h"
#include "scenes/ScreenLayout.h"
#include "scenes/UiBuilder.h"

namespace tazu {

namespace {

using tz::GameObject;

// Prices come from assets/economy/prices.json (PriceList); the item counts of
// the wardrobe are its materials and hat sprites.
const std::vector<tz::Material> kShirts{{"shirt.sky", tz::Tint::Rgb(124, 188, 230)}, {"shirt.red", tz::Tint::Rgb(226, 70, 70)},
                                        {"shirt.green", tz::Tint::Rgb(96, 190, 90)}, {"shirt.gold", tz::Tint::Rgb(240, 200, 70)},
                                        {"shirt.violet", tz::Tint::Rgb(160, 100, 220)}, {"shirt.night", tz::Tint::Rgb(70, 70, 96)}};
// A position in these lists is the item's index. BuildWardrobe pairs colour i with price i, so
// reordering a list moves its prices to other colours.
const std::vector<tz::Material> kSkins{{"skin.light", tz::Tint::Rgb(255, 227, 198)}, {"skin.tan", tz::Tint::Rgb(230, 180, 130)},
                                       {"skin.brown", tz::Tint::Rgb(176, 118, 80)}, {"skin.dark", tz::Tint::Rgb(120, 78, 52)},
                                       {"skin.green", tz::Tint::Rgb(150, 210, 130)}};
const std::vector<tz::Material> kHairs{{"hair.brown", tz::Tint::Rgb(192, 138, 82)}, {"hair.black", tz::Tint::Rgb(70, 60, 70)},
                                       {"hair.blond", tz::Tint::Rgb(250, 220, 120)}, {"hair.red", tz::Tint::Rgb(220, 90, 50)},
                                       {"hair.blue", tz::Tint::Rgb(90, 140, 230)}, {"hair.pink", tz::Tint::Rgb(250, 140, 200)}};
const std::vector<tz::Material> kFaces{{"face.dark", tz::Tint::Rgb(42, 32, 64)}};

// Escape (the "Pause" button) or a gamepad's start/back runs `fn`.
class OnBack : public tz::Component {
 public:
  std::function<void()> fn;
  void Update() override {
    if (fn && engine().input().GetButtonDown("Pause")) fn();
  }
};

std::string IdText(size_t id) { return std::to_string(id); }

// One button per item under `row`, built from the row layout `layout`, `gap`
// pixels apart; `setup` fills in button i.
template <class F>
void BuildRow(tz::Engine& e, GameObject* row, const char* layout, size_t n, float dx, float dy, F setup) {
  // A missing row is logged and leaves the category without buttons, while the rest of the panel
  // is still built.
  if (!row) {
    tz::Debug::Log(std::string("shop: no row for the \"") + layout + "\" items in the layout");
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    // BuildLayout returns the row it was given, not the button it made, so the new child is found
    // by comparing the child count. A layout that fails, or that has more than one top-level node,
    // gets no setup for that item.
    const int before = row->childCount();
    BuildLayout(e, layout, row);
    if (row->childCount() != before + 1) continue;
    // The row's child index is the item id.
    GameObject* b = row->GetChild(before);
    // With dx 34 and dy 0, item 3 sits at x = 102.
    b->SetLocalPosition({dx * static_cast<float>(i), dy * static_cast<float>(i), 0});
    // The index is appended to the layout's own name, which keeps siblings apart: a node called
    // "Item" becomes "Item0", "Item1" and so on.
    b->SetName(b->name() + IdText(i));
    // Both setup callbacks in this code add a listener to the button, so the row layout's node has
    // to be of type "button".
    setup(i, b, b->GetComponent<tz::Button>());
  }
}

// PropKeys("prop_weapon_", 3) gives prop_weapon_0, prop_weapon_1 and prop_weapon_2, one key per
// item index.
std::vector<std::string> PropKeys(const char* prefix, size_t n) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < n; ++i) keys.push_back(std::string(prefix) + IdText(i));
  return keys;
}

// Joins category and item name with a dot, keeping the catalogue's order so that sprite i belongs
// to item i.
template <size_t N>
std::vector<std::string> Sprites(const char* category, const std::array<std::string_view, N>& names) {
  std::vector<std::string> out;
  for (auto n : names) out.push_back(std::string(category) + "." + std::string(n));
  return out;
}

// The purchase or choose view's three content panels, one button per item.
template <class View>
View* BuildView(tz::Engine& e, GameObject* viewNode, bool purchase, ShoppingManager* shop) {
  // Both views share this code: `purchase` decides whether a button shows a price and buys, or
  // shows "select" and equips. The category number c (0 armour, 1 weapons, 2 helmets) ties
  // together the names, the counts, the price lists and the calls on the shop.
  if (!viewNode) {
    tz::Debug::Log(std::string("shop: the layout has no ") + (purchase ? "Purchase" : "Choose") + " view");
    return nullptr;
  }
  auto* view = viewNode->AddComponent<View>();
  tz::Ref<ShoppingManager> rs(shop);
  const char* names[3] = {"Armour", "Weapons", "Helmets"};
  const size_t counts[3] = {equipment::kArmaduras.size(), equipment::kArmas.size(), equipment::kCascos.size()};
  for (int c = 0; c < 3; ++c) {
    GameObject* content = MakeNode(viewNode, names[c], 0, 0);
    view->_contents.push_back(content);
    // Both offsets are 0, so the buttons of a category all lie on the same spot.
    BuildRow(e, content, "shop_action", counts[c], 0, 0, [&](size_t i, GameObject* b, tz::Button* btn) {
      const std::string id = IdText(i);
      tz::Text* label = MakeLabel(b, "Label", 20, 0, 116, 24, "", 1, tz::TextAlign::Center, tz::Tint::Rgb(60, 36, 20));
      label->shadow = false;
      if (GameObject* icon = b->FindChild("CoinIcon")) icon->SetActive(purchase);
      if (purchase) {
        const PriceList& prices = PriceList::Game();
        const std::vector<int>& list = c == 0 ? prices.armour : c == 1 ? prices.weapons : prices.helmets;
        // An item past the end of its price list gets kUnpriced, so a short list is never read
        // beyond its end.
        const int price = i < list.size() ? list[i] : PriceList::kUnpriced;
        label->text = std::to_string(price);
        btn->AddListener([rs, id, price, c] {
          ShoppingManager* s = rs.Get();
          if (!s) return;
          // The purchase calls below take only a price, so the item's id has to be handed over
          // first.
          s->EnviarId(id);
          if (c == 0) s->ArmorPorCoins(price);
          else if (c == 1) s->ArmaPorCoins(price);
          else s->CascoPorCoins(price);
        });
      } else {
        Localize(label, "select");
        // Choosing passes the id directly, with no EnviarId call before it.
        btn->AddListener([rs, id, c] {
          ShoppingManager* s = rs.Get();
          if (!s) return;
          if (c == 0) s->EscogerArmadura(id);
          else if (c == 1) s->EscogerArma(id);
          else s->EscogerCasco(id);
        });
      }
    });
  }
  return view;
}

// Item buttons of one category: an icon per item, showing it when clicked.
template <class Browser, size_t N>
void BuildItems(tz::Engine& e, GameObject* row, Browser* browser, const std::array<std::string_view, N>& names,
                const char* iconCategory, void (Browser::*show)(int)) {
  // `show` is a pointer to a member function, which lets one template serve the three browsers.
  // The click handler passes it the item's index.
  tz::Ref<Browser> rb(browser);
  BuildRow(e, row, "shop_item", N, 34, 0, [&](size_t i, GameObject* b, tz::Button* btn) {
    if (tz::Image* icon = b->FindChild("Icon") ? b->FindChild("Icon")->GetComponent<tz::Image>() : nullptr)
      icon->sprite = std::string(names[i]) == equipment::kSinCasco ? "hair" : std::string(iconCategory) + "." + std::string(names[i]);
    btn->AddListener([rb, show, i] {
      if (Browser* br = rb.Get()) (br->*show)(static_cast<int>(i));
    });
  });
  browser->_itemRow = row;
}

void AddBackKey(GameObject* root, std::function<void()> fn) { root->AddComponent<OnBack>()->fn = std::move(fn); }

}  // namespace

// The order inside matters: the layout comes first because the lookups by name depend on it, and
// the browsers come before the item rows that point at them.
tz::Prefab MakeEquipmentShopPanel() {
  return tz::MakePrefab("ShopPanel", [](GameObject& root) {
    tz::Engine& e = root.engine();
    // With the root as parent, the layout's top-level nodes become its direct children, which is
    // where the FindChild calls below look.
    BuildLayout(e, "equipment_shop", &root);
    auto* coins = root.AddComponent<PostEndStage>();
    if (GameObject* l = root.FindChild("Coins")) coins->_coinTotal = l->GetComponent<tz::Text>();
    coins->_panelOferta = MakeOfferPanel();
    auto* shop = root.AddComponent<ShoppingManager>();

    // The weapon browser starts first so that the armour, shown first, sets the views.
    auto* arma = root.AddComponent<ArmasUi>();
    // All lists of a browser are sized from the same catalogue, so they share one index. Item 0
    // starts unlocked and the others locked; the armour and helmets below follow the same pattern.
    arma->_lockedStatus.assign(equipment::kArmas.size(), std::string(kLocked));
    arma->_lockedStatus[0] = std::string(kUnlocked);
    arma->_propiedadesArma = PropKeys("prop_weapon_", equipment::kArmas.size());
    arma->_armaSwitch = Sprites("Armas", equipment::kArmas);
    auto* armor = root.AddComponent<Armaduras>();
    armor->_lockedStatus.assign(equipment::kArmaduras.size(), std::string(kLocked));
    armor->_lockedStatus[0] = std::string(kUnlocked);
    armor->_propiedadesArmor = PropKeys("prop_armor_", equipment::kArmaduras.size());
    // One armour name yields three sprites (chest, left and right shoulder), so each armour needs
    // all three under the same name.
    armor->_chestSwitch = Sprites("armadura", equipment::kArmaduras);
    armor->_hombroLeftSwitch = Sprites("L_shoulder", equipment::kArmaduras);
    armor->_hombroRightSwitch = Sprites("R_shoulder", equipment::kArmaduras);
    auto* casco = root.AddComponent<Cascos>();
    casco->_lockedStatus.assign(equipment::kCascos.size(), std::string(kLocked));
    casco->_lockedStatus[0] = std::string(kUnlocked);
    casco->_propiedadesCasco = PropKeys("prop_helmet_", equipment::kCascos.size());
    casco->_cascoSwitch = Sprites("headgear", equipment::kCascos);

    if (GameObject* props = root.FindChild("Props")) props->AddComponent<tz::LocalizedText>();
    GameObject* items = root.FindChild("Items");
    // Yields null when "Items" or the named row is missing; BuildRow then logs it and adds no
    // buttons.
    auto row = [items](const char* name) { return items ? items->FindChild(name) : nullptr; };
    BuildItems(e, row("Armour"), armor, equipment::kArmaduras, "armadura", &Armaduras::CambiarArmadura);
    BuildItems(e, row("Weapons"), arma, equipment::kArmas, "Armas", &ArmasUi::CambiarArma);
    BuildItems(e, row("Helmets"), casco, equipment::kCascos, "headgear", &Cascos::CambiarCasco);
    BuildView<ComprasUi>(e, root.FindChild("Purchase"), true, shop);
    BuildView<ChooseUI>(e, root.FindChild("Choose"), false, shop);
    tz::Ref<PostEndStage> rc(coins);
    AddBackKey(&root, [rc] {
      if (PostEndStage* p = rc.Get()) p->Cerrar();
    });
  });
}

tz::Prefab MakeCoinShopPanel() {
  return tz::MakePrefab("CoinShopPanel", [](GameObject& root) {
    BuildLayout(root.engine(), "coin_shop", &root);
    auto* coins = root.AddComponent<PostEndStage>();
    if (GameObject* l = root.FindChild("Coins")) coins->_coinTotal = l->GetComponent<tz::Text>();
    // Set only when the layout has an "Ad" node.
    if (GameObject* ad = root.FindChild("Ad")) coins->_btnAd = ad;
    coins->_panelOferta = MakeOfferPanel();
    tz::Ref<PostEndStage> rc(coins);
    AddBackKey(&root, [rc] {
      if (PostEndStage* p = rc.Get()) p->Cerrar();
    });
  });
}

int HatCount() { return PriceList::kHats; }
int ShirtCount() { return static_cast<int>(kShirts.size()); }
// An index outside the list falls back to the first shirt: with six shirts, both -1 and 6 give
// shirt.sky.
tz::Material ShirtMaterial(int index) {
  return index >= 0 && index < ShirtCount() ? kShirts[static_cast<size_t>(index)] : kShirts.front();
}

// The index in the result is the hat's number. Hat 0 is an empty object, so callers can treat "no
// hat" like any other choice. `ui` selects an Image for use on a canvas; otherwise the hat is a
// SpriteRenderer in the world.
std::vector<tz::Prefab> MakeHatPrefabs(bool ui) {
  std::vector<tz::Prefab> hats;
  for (int i = 0; i < HatCount(); ++i)
    hats.push_back(tz::MakePrefab("Hat" + std::to_string(i), [i, ui](GameObject& root) {
      if (i == 0) return;  // the bare head
      const std::string sprite = "hat." + std::to_string(i);
      if (ui) {
        root.AddComponent<tz::Image>()->sprite = sprite;
      } else {
        auto* sr = root.AddComponent<tz::SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingOrder = 16;
      }
      root.AddComponent<tz::SpriteAttach>()->point = "head";
    }));
  return hats;
}

// The bone is a child of the character and moves with it. The holder is a separate object without
// a parent, tied to the bone through HuesoPos, and SpawnHat receives it as the father for hats.
void PutHatOnHead(GameObject* character) {
  tz::Engine& e = character->engine();
  GameObject* bone = e.CreateObject("HeadBone", character);
  bone->SetLocalPosition({0, 1.3f, 0});  // about the top of the 24-pixel figure's head
  GameObject* holder = e.CreateObject("HatHolder");
  // Starts the holder at the bone's place in the world, not at its local offset.
  holder->SetPosition(bone->position());
  auto* follow = holder->AddComponent<HuesoPos>();
  follow->_hueso = bone;
  follow->_isChild = true;
  auto* hat = character->AddComponent<SpawnHat>();
  hat->_hats = MakeHatPrefabs(false);
  hat->_father = holder;
}

namespace {

// One wardrobe tab. The pointers are borrowed from the price list and the colour lists above, so a
// Category owns nothing.
struct Category {
  const char* node;
  const char* save;
  const std::vector<int>* prices;
  const std::vector<tz::Material>* colours;  // null: hats
};

void BuildWardrobe(tz::Engine& e) {
  GameObject* cam = e.CreateObject("Main Camera");
  auto* c2 = cam->AddComponent<tz::Camera2D>();
  c2->background = tz::Tint::Rgb(46, 34, 72);
  c2->backgroundBottom = tz::Tint::Rgb(120, 70, 120);
  // Creates a music player only when none exists yet, so entering from a scene that already has
  // one doesn't add a second.
  if (!Musica::_instance) e.Instantiate(MakeMusicPlayerPrefab(), {});
  // Called without a parent, so the file's own canvas is created and returned. If the layout can't
  // be read, the scene keeps only its camera and music.
  GameObject* canvas = BuildLayout(e, "wardrobe");
  if (!canvas) return;
  e.Build([&] {
    GameObject* figure = canvas->FindChild("Figure");
    GameObject* body = figure ? figure->FindChild("Body") : nullptr;
    GameObject* hatPos = body ? body->FindChild("HatPos") : nullptr;
    GameObject* shirt = body ? body->FindChild("Shirt") : nullptr;
    GameObject* coinText = canvas->FindChild("CoinText");
    GameObject* market = canvas->FindChild("Market");
    // Checked before any component is attached, so an incomplete layout stays inert. A found shirt
    // also proves that the figure exists.
    if (!hatPos || !shirt || !coinText || !market) {
      tz::Debug::Log("wardrobe: the layout needs Figure/Body/HatPos, Figure/Body/Shirt, CoinText and Market");
      return;
    }
    auto* mesh = figure->AddComponent<MeshInfo>();
    mesh->_skinColors = kSkins;
    mesh->_hairColor = kHairs;
    mesh->_faces = kFaces;
    mesh->_shirtMat = kShirts;
    for (int i = 0; i < HatCount(); ++i) {
      // Hats are added under HatPos in number order and switched off, so none is visible at first.
      GameObject* hat = e.Instantiate(MakeHatPrefabs(true)[static_cast<size_t>(i)], hatPos->position(), {}, hatPos);
      hat->SetActive(false);
    }

    auto* ia = canvas->AddComponent<InterfaceAnim>();
    ia->_shirtMats = kShirts;
    ia->_meshInfo = mesh;
    // The purchase flash: the coin label pops.
    auto* pop = coinText->AddComponent<tz::TweenAnimation>();
    pop->id = "compra";
    pop->type = tz::TweenType::Color;
    pop->fromColor = tz::Tint::Rgb(255, 226, 120);
    pop->toColor = tz::Tint::White();
    pop->duration = 0.5f;
    // Both slots share the one tween on the coin label.
    ia->_dgAnim = {pop, pop};
    ia->_dgNames = {"compra", "compra"};
    market->AddComponent<MyMarket>()->_intAnim = ia;
    ia->_marketPanel = market;

    auto* browse = canvas->AddComponent<tz::FeedbackPlayer>();
    browse->items.push_back(tz::FeedbackSound{"sfx_click", 0.6f});
    auto* wear = canvas->AddComponent<tz::FeedbackPlayer>();
    wear->items.push_back(tz::FeedbackSound{"sfx_pickup", 0.8f});
    auto* end = canvas->AddComponent<tz::FeedbackPlayer>();
    end->items.push_back(tz::FeedbackSound{"sfx_heart", 0.6f});

    const PriceList& prices = PriceList::Game();
    const Category cats[] = {{"Hats", "Hat", &prices.hats, nullptr},
                             {"Shirts", "Shirt", &prices.shirts, &kShirts},
                             {"Skins", "Skin", &prices.skins, &kSkins},
                             {"Hair", "Hair", &prices.hairs, &kHairs}};
    // Same order as cats: tab t belongs to category t.
    const char* tabs[] = {"TabHats", "TabShirts", "TabSkins", "TabHair"};
    for (int t = 0; t < 4; ++t) {
      const Category& cat = cats[t];
      GameObject* node = canvas->FindChild(cat.node);
      // The four categories share one layout, built inside each category's node, so every node
      // gets its own "Carousel" child.
      if (node) BuildLayout(e, "wardrobe_category", node);
      GameObject* carousel = node ? node->FindChild("Carousel") : nullptr;
      if (!carousel) {
        tz::Debug::Log(std::string("wardrobe: no ") + cat.node + "/Carousel in the layout");
        continue;
      }
      // The price list sets the number of items, so a colour list must be at least as long as its
      // price list.
      for (size_t i = 0; i < cat.prices->size(); ++i) {
        tz::Image* img = nullptr;
        if (cat.colours) {
          // An offset of -24 with a size of 48 centres the swatch on the carousel's origin; the
          // hats below do the same with -40 and 80.
          img = MakeImage(carousel, "Item" + IdText(i), "", -24, -24, 48, 48);
          img->color = (*cat.colours)[i].color;
        } else {
          img = MakeImage(carousel, "Item" + IdText(i), i == 0 ? "lock" : "hat." + IdText(i), -40, -40, 80, 80);
          img->pixelScale = 4;
          if (i == 0) img->sprite = "";  // the bare head: an empty frame
          if (i == 0) img->size = {0, 0};
        }
      }
      auto* hc = node->AddComponent<HatChoose>();
      hc->_save = cat.save;
      // Here item 0 starts locked too, unlike in the equipment shop.
      hc->_lockedStatus.assign(cat.prices->size(), std::string(kLocked));
      hc->_precio = *cat.prices;
      hc->_hatPos = hatPos;
      hc->_shirt = shirt->GetComponent<tz::Image>();
      hc->_vfx = {browse, wear, end};
      if (GameObject* tab = canvas->FindChild(tabs[t])) ia->_panels.push_back(tab->FindChild("Selected"));
      ia->_containers.push_back(node);
    }
    AddBackKey(canvas, [] { tz::SceneLoader::LoadScene("StartScreenTazu"); });
  });
}

}  // namespace

// Stores the builder under the name "Armario", the name a "load:Armario" button action passes to
// the scene loader.
void RegisterShopScenes(tz::Engine& engine) { engine.scenes().Register("Armario", BuildWardrobe); }

}  // namespace tazu
