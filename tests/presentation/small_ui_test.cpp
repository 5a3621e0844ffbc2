/*
 * Checks four small scene components: a zoom button, the banner at the end of a level, a speaker
 * with one dialogue per language and a model that is posed at start. Each helper builds a rig with
 * engine.Build and ticks once, so work done at start is finished when the rig is returned. Values
 * read at start must therefore be set before that tick. The tests then read the public fields, the
 * sprites and the active flags, and use the log to check that a missing link is reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NivelManager.h"
#include "core/ProfileKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ui.h"
#include "platform/fx/FeedbackPlayer.h"
#include "presentation/NpcIdioma.h"
#include "presentation/ResizeStart.h"
#include "presentation/TextFinal.h"
#include "presentation/ZoomBoton.h"

namespace {

class SmallUiTest : public ::testing::Test {
 protected:
  tz::Engine engine;
  tz::LogCapture log;
};

// --- ZoomBoton ---

struct ZoomRig {
  ZoomBoton* boton = nullptr;
  tz::Image* image = nullptr;
  tz::PixelPerfectCamera* cam = nullptr;
};

// The camera is linked by hand, but the image is not: the button finds the one on its own object
// during the tick.
ZoomRig MakeZoom(tz::Engine& engine, const char* typeZoom) {
  ZoomRig r;
  engine.Build([&] {
    r.cam = engine.CreateObject("Camera")->AddComponent<tz::PixelPerfectCamera>();
    tz::GameObject* b = engine.CreateObject("ZoomButton");
    r.image = b->AddComponent<tz::Image>();
    // Differs from both zoom pictures, so a press that changed nothing would be noticed.
    r.image->sprite = "start";
    r.boton = b->AddComponent<ZoomBoton>();
    r.boton->_typeZoom = typeZoom;
    r.boton->_pixelCamera = r.cam;
    r.boton->_zoomIn = "ui_zoom_in";
    r.boton->_zoomOut = "ui_zoom_out";
  });
  engine.Tick();
  return r;
}

TEST_F(SmallUiTest, TwoZoomPressesFromZoomInGiveCloseThenWide) {
  ZoomRig r = MakeZoom(engine, "zoomIn");
  ASSERT_EQ(r.boton->_zoomImage.Get(), r.image);
  r.boton->Zoom();
  // The state names what the next press does: "zoomIn" sets 44 and turns into "zoomOut", which
  // sets 27 and turns back.
  EXPECT_EQ(r.cam->assetsPPU, 44);
  EXPECT_EQ(r.image->sprite, "ui_zoom_out");
  EXPECT_EQ(r.boton->_typeZoom, "zoomOut");
  r.boton->Zoom();
  EXPECT_EQ(r.cam->assetsPPU, 27);
  EXPECT_EQ(r.image->sprite, "ui_zoom_in");
  EXPECT_EQ(r.boton->_typeZoom, "zoomIn");
  // Calling by name must reach the same method, so this third press gives 44 again.
  r.boton->CallMethod("Zoom");
  EXPECT_EQ(r.cam->assetsPPU, 44);
}

// The state before one press, then the camera value, picture and state expected after it.
struct ZoomStart {
  const char* typeZoom;
  int ppu;
  const char* picture;
  const char* next;
};
class ZoomFirstPress : public SmallUiTest, public ::testing::WithParamInterface<ZoomStart> {};

TEST_P(ZoomFirstPress, AnythingButZoomInZoomsOut) {
  ZoomRig r = MakeZoom(engine, GetParam().typeZoom);
  r.boton->Zoom();
  EXPECT_EQ(r.cam->assetsPPU, GetParam().ppu);
  EXPECT_EQ(r.image->sprite, GetParam().picture);
  EXPECT_EQ(r.boton->_typeZoom, GetParam().next);
}

// Only the exact text "zoomIn" zooms in. "ZoomIn" differs by its capital, so it gives 27 like
// "zoomOut" and leaves a state that works normally from the next press on.
INSTANTIATE_TEST_SUITE_P(Values, ZoomFirstPress,
                         ::testing::Values(ZoomStart{"zoomIn", 44, "ui_zoom_out", "zoomOut"},
                                           ZoomStart{"zoomOut", 27, "ui_zoom_in", "zoomIn"},
                                           ZoomStart{"", 27, "ui_zoom_in", "zoomIn"},
                                           ZoomStart{"ZoomIn", 27, "ui_zoom_in", "zoomIn"}));

TEST_F(SmallUiTest, ZoomWithoutCameraOrImageStillToggles) {
  ZoomBoton* b = nullptr;
  engine.Build([&] { b = engine.CreateObject("Bare")->AddComponent<ZoomBoton>(); });
  engine.Tick();
  EXPECT_TRUE(log.Has("ZoomBoton: no image on the button"));
  b->Zoom();
  EXPECT_TRUE(log.Has("ZoomBoton: no pixel-perfect camera set"));
  // The state flips even though there was neither a camera nor an image to change. Ending at
  // "zoomIn" also means that the default state is not "zoomIn".
  EXPECT_EQ(b->_typeZoom, "zoomIn");
}

// --- TextFinal ---

struct BannerRig {
  TextFinal* text = nullptr;
  NivelManager* nivel = nullptr;
  tz::Image* banner = nullptr;
  tz::Component* shadow = nullptr;
  tz::FeedbackPlayer* sfx0 = nullptr;
  tz::FeedbackPlayer* sfx1 = nullptr;
  tz::GameObject* continuar = nullptr;
};

// The banner set up with the given stars; the finale starts on the next tick.
BannerRig MakeBanner(tz::Engine& engine, int stars) {
  BannerRig r;
  engine.Build([&] {
    r.nivel = engine.CreateObject("Nivel")->AddComponent<NivelManager>();
    r.nivel->_timeEnabled = false;
    tz::GameObject* b = engine.CreateObject("Banner");
    r.banner = b->AddComponent<tz::Image>();
    // Matches none of the option pictures, so a rating without a picture can be told by this name
    // staying.
    r.banner->sprite = "banner_blank";
    r.shadow = b->AddComponent<tz::Text>();  // any component stands in for the shadow effect
    r.sfx0 = engine.CreateObject("Sfx0")->AddComponent<tz::FeedbackPlayer>();
    r.sfx1 = engine.CreateObject("Sfx1")->AddComponent<tz::FeedbackPlayer>();
    r.continuar = engine.CreateObject("Continuar");
    // Starts hidden, so finding it active later proves that the finale switched it on.
    r.continuar->SetActive(false);
    r.text = engine.CreateObject("TextFinal")->AddComponent<TextFinal>();
    r.text->_nivelManager = r.nivel;
    r.text->_textImg = r.banner;
    r.text->_optionTexts = {"banner_1", "banner_2", "banner_3"};
    r.text->_shadow = r.shadow;
    r.text->_rainbowMat = tz::Material{"rainbow", tz::Tint::White()};
    r.text->_sfx = {r.sfx0, r.sfx1};
    r.text->_btnContinuar = r.continuar;
  });
  // Has to be in place before the tick, since the finale copies the stars into _totalStars on its
  // first frame.
  r.nivel->_starsObtained = stars;
  engine.Tick();
  return r;
}

// One row of the table: the stars given and the state of the banner expected after a single frame.
struct Rating {
  int stars;
  const char* picture;
  int sfx1Plays;
  bool shadowOn;
  const char* material;
};
class BannerRating : public SmallUiTest, public ::testing::WithParamInterface<Rating> {};

TEST_P(BannerRating, ShowsThePictureEffectsAndContinueButton) {
  const Rating& want = GetParam();
  BannerRig r = MakeBanner(engine, want.stars);
  EXPECT_EQ(r.text->_totalStars, want.stars);
  EXPECT_EQ(r.banner->sprite, want.picture);
  // The first effect plays once whatever the rating, even for one out of range.
  EXPECT_EQ(r.sfx0->playCount, 1);
  EXPECT_EQ(r.sfx1->playCount, want.sfx1Plays);
  EXPECT_EQ(r.shadow->enabled(), want.shadowOn);
  // An empty name here means that the banner was given no material.
  EXPECT_EQ(r.banner->material, want.material);
  EXPECT_TRUE(r.continuar->activeSelf());
}

// Ratings 1 to 3 take picture stars - 1, so 3 uses index 2, "banner_3". Only 3 also plays the
// second effect, turns the shadow off and sets the rainbow material. The values 0, 4 and -1 have
// no picture and keep the blank banner, but still get the continue button.
INSTANTIATE_TEST_SUITE_P(Stars, BannerRating,
                         ::testing::Values(Rating{0, "banner_blank", 0, true, ""},
                                           Rating{1, "banner_1", 0, true, ""},
                                           Rating{2, "banner_2", 0, true, ""},
                                           Rating{3, "banner_3", 1, false, "rainbow"},
                                           Rating{4, "banner_blank", 0, true, ""},
                                           Rating{-1, "banner_blank", 0, true, ""}));

TEST_F(SmallUiTest, BannerWithMissingSceneLinksLogsAndStillShowsTheButton) {
  TextFinal* t = nullptr;
  tz::GameObject* cont = nullptr;
  engine.Build([&] {
    cont = engine.CreateObject("Continuar");
    cont->SetActive(false);
    t = engine.CreateObject("TextFinal")->AddComponent<TextFinal>();
    t->_btnContinuar = cont;
    // With no manager to read from, this preset value stays and leads into the three-star branch,
    // which uses the most links. The list below has a single entry, so index 2 lies beyond its
    // end.
    t->_totalStars = 3;
    t->_optionTexts = {"only_one"};
  });
  engine.Tick();
  EXPECT_TRUE(log.Contains("TextFinal: no NivelManager set"));
  EXPECT_TRUE(log.Has("TextFinal: no effect 0"));
  EXPECT_TRUE(log.Has("TextFinal: no effect 1"));
  EXPECT_TRUE(log.Has("TextFinal: no banner shadow set"));
  EXPECT_TRUE(log.Has("TextFinal: no banner image set"));
  // The button must appear despite all the missing links, or the player could not leave the
  // banner.
  EXPECT_TRUE(cont->activeSelf());
}

// --- NpcIdioma ---

struct DialogueRig {
  NpcIdioma* npc = nullptr;
  std::vector<tz::GameObject*> lines;
};

// Makes dialogues 0 to 2, all hidden, so one that is active after the tick was shown by the
// component. A test that needs a stored language has to set it before calling this.
DialogueRig MakeDialogue(tz::Engine& engine) {
  DialogueRig r;
  engine.Build([&] {
    r.npc = engine.CreateObject("Npc")->AddComponent<NpcIdioma>();
    for (int i = 0; i < 3; ++i) {
      tz::GameObject* d = engine.CreateObject("Dialogo" + std::to_string(i));
      d->SetActive(false);
      r.lines.push_back(d);
      r.npc->_dialogos.push_back(d);
    }
  });
  engine.Tick();
  return r;
}

// Reads each object's own active flag, in list order. It follows the raw pointers, so it must not
// be used after one of the dialogues has been destroyed.
std::vector<bool> Shown(const DialogueRig& r) {
  std::vector<bool> v;
  for (tz::GameObject* d : r.lines) v.push_back(d->activeSelf());
  return v;
}

TEST_F(SmallUiTest, NoIdiomaShowsDialogueOne) {
  DialogueRig r = MakeDialogue(engine);
  // With nothing stored the language is 1, and since the list counts from 0 that is its second
  // entry.
  EXPECT_EQ(r.npc->_idIdioma, 1);
  EXPECT_EQ(Shown(r), (std::vector<bool>{false, true, false}));
}

TEST_F(SmallUiTest, StoredIdiomaPicksItsDialogueAndLeavesOthers) {
  kIdioma.Set(2);
  DialogueRig r = MakeDialogue(engine);
  EXPECT_EQ(Shown(r), (std::vector<bool>{false, false, true}));
  // Shown by hand to prove that MostrarDialogador only switches its own entry on and hides none of
  // the others.
  r.lines[0]->SetActive(true);
  r.npc->MostrarDialogador(1);
  EXPECT_EQ(Shown(r), (std::vector<bool>{true, true, true}));  // others left as they are
}

class IdiomaOutside : public SmallUiTest, public ::testing::WithParamInterface<int> {};

TEST_P(IdiomaOutside, ShowsNothing) {
  kIdioma.Set(GetParam());
  DialogueRig r = MakeDialogue(engine);
  EXPECT_EQ(Shown(r), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(log.Has("NpcIdioma: no dialogue for language " + std::to_string(GetParam())));
}

// The valid range is 0 to 2: -1 and 3 lie just outside it on either side, and 1000 lies far
// beyond.
INSTANTIATE_TEST_SUITE_P(Ids, IdiomaOutside, ::testing::Values(-1, 3, 1000));

TEST_F(SmallUiTest, DestroyedDialogueEntryLogs) {
  DialogueRig r = MakeDialogue(engine);
  // The entry stays in the list while its object goes away, so index 0 passes the range check and
  // the missing object has to be caught separately. The tick completes the destruction.
  engine.Destroy(r.lines[0]);
  engine.Tick();
  r.npc->MostrarDialogador(0);
  EXPECT_TRUE(log.Has("NpcIdioma: dialogue 0 is missing"));
}

// --- ResizeStart ---

TEST_F(SmallUiTest, ResizeStartPutsTheModelIntoItsPose) {
  tz::GameObject* model = nullptr;
  engine.Build([&] {
    tz::GameObject* holder = engine.CreateObject("Holder");
    // The holder's offset tells world from local placement: a local x of -0.433 would give 9.567
    // in the world, while the test expects -0.433 itself.
    holder->SetPosition({10, 10, 10});
    model = engine.CreateObject("Model", holder);
    // Uneven scale and turned axes, so each expected value below has to be written by the
    // component.
    model->SetLocalScale({3, 2, 1});
    model->SetLocalEulerAngles({10, 20, 30});
    engine.CreateObject("Resize")->AddComponent<ResizeStart>()->_sizeTrans = model;
  });
  engine.Tick();
  EXPECT_NEAR(model->position().x, -0.433f, 1e-5);
  EXPECT_NEAR(model->position().y, 0.26f, 1e-5);
  EXPECT_NEAR(model->position().z, -0.75f, 1e-5);
  EXPECT_FLOAT_EQ(model->localScale().x, 0.5f);
  EXPECT_FLOAT_EQ(model->localScale().y, 0.5f);
  EXPECT_FLOAT_EQ(model->localScale().z, 0.5f);
  EXPECT_FLOAT_EQ(model->eulerAngles().x, 0);
  // The angle is read back as -150, as it was set, and is not wrapped to 210.
  EXPECT_FLOAT_EQ(model->eulerAngles().y, -150);
  EXPECT_FLOAT_EQ(model->eulerAngles().z, 0);
}

TEST_F(SmallUiTest, ResizeStartWithoutAModelLogs) {
  engine.Build([&] { engine.CreateObject("Resize")->AddComponent<ResizeStart>(); });
  engine.Tick();
  EXPECT_TRUE(log.Has("ResizeStart: no model to pose"));
}

}  // namespace
