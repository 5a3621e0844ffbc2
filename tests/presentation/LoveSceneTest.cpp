/*
 * Runs the love-scene components inside a real engine, with a recording audio device and a
 * captured log, and checks the state they leave behind. Objects are put together inside
 * engine.Build, so their fields can be set before the components wake. The first Tick then brings
 * what they do on start, and trigger contacts are checked after a Tick. The finish tests add a
 * player, a music player and a finish zone at x = 20, and wait out delays by counting 60 ticks to
 * the second.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "FakeAudio.h"
#include "presentation/NivelTerminado.h"
#include "core/GameSignals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Ui.h"
#include "platform/framework/CameraController.h"
#include "platform/framework/Character.h"
#include "platform/framework/CharacterController.h"
#include "platform/framework/CharacterHorizontalMovement.h"
#include "platform/fx/FeedbackPlayer.h"
#include "platform/services/Localization.h"
#include "platform/services/LocalizedText.h"
#include "presentation/CharGlobal.h"
#include "presentation/EventosColision.h"
#include "presentation/HeartMove.h"
#include "presentation/HeartTravel.h"
#include "presentation/HuesoPos.h"
#include "presentation/LoveFeed.h"
#include "presentation/MensajeBehaviour.h"
#include "presentation/Musica.h"
#include "presentation/PrinSpawn.h"
#include "presentation/RotateBack.h"

namespace {

class LoveSceneTest : public ::testing::Test {
 protected:
  // Declared before the engine, which holds a pointer to it. Members are destroyed in reverse
  // order, so the device outlives the engine.
  FakeAudio audio;
  tz::Engine engine{tz::EngineConfig{nullptr, &audio}};
  tz::LogCapture log;

  void TearDown() override {}

  // A trigger box at `pos`, tagged, optionally carrying a collision marker.
  tz::GameObject* Box(const char* name, tz::Vec3 pos, const char* tag, int marker = -1) {
    tz::GameObject* o = nullptr;
    // Collider, tag and marker go on in one Build, so no tick can see a box that is only half set
    // up.
    engine.Build([&] {
      o = engine.CreateObject(name);
      o->SetPosition(pos);
      o->SetTag(tag);
      auto* col = o->AddComponent<tz::Collider2D>();
      col->isTrigger = true;
      // A negative marker means no EventosColision component at all. Zero is a real marker number
      // and does add one.
      if (marker >= 0) o->AddComponent<EventosColision>()->_idColision = marker;
    });
    return o;
  }

  // Plain pointers into objects the engine owns, not to be used once obj has been destroyed. Code
  // that must notice a removal holds a tz::Ref instead.
  struct Player {
    tz::GameObject* obj;
    tz::GameObject* model;
    tz::GameObject* pivot;
    tz::Character* character;
    tz::Animator* anim;
    CharGlobal* global;
  };
  // Model and pivot are separate children, so a test can tell the two turns apart: CharGlobal
  // turns the pivot to 90 degrees, DisableControl turns the model to -180.
  Player MakePlayer(const char* name = "Player") {
    Player p{};
    engine.Build([&] {
      p.obj = engine.CreateObject(name);
      p.obj->SetTag("Player");
      p.obj->AddComponent<tz::Collider2D>()->size = {0.8f, 1.4f};
      p.obj->AddComponent<tz::CharacterController>();
      p.anim = p.obj->AddComponent<tz::Animator>();
      p.character = p.obj->AddComponent<tz::Character>();
      p.obj->AddComponent<tz::CharacterHorizontalMovement>();
      p.model = engine.CreateObject("Model", p.obj);
      p.pivot = engine.CreateObject("Pivot", p.obj);
      p.character->SetCharacterModel(p.model);
      p.global = p.obj->AddComponent<CharGlobal>();
      // Set after AddComponent, yet the pivot is expected to be turned before the first Tick. That
      // works because Build holds back the wake-up until the whole block has run.
      p.global->_modelTrans = p.pivot;
    });
    return p;
  }
};

// --- CharGlobal ---

TEST_F(LoveSceneTest, CharGlobalTakesItsLinksAndTurnsThePivot) {
  // The links come in two steps. The registration, the character and the pivot's turn are checked
  // before a Tick; the animator, model and movement links after one.
  Player p = MakePlayer();
  EXPECT_EQ(CharGlobal::_instance.Get(), p.global);
  EXPECT_EQ(p.global->_char.Get(), p.character);
  EXPECT_FLOAT_EQ(p.pivot->eulerAngles().y, 90.0f);
  engine.Tick();
  EXPECT_EQ(p.global->_anim.Get(), p.anim);
  EXPECT_EQ(p.global->_charModel.Get(), p.model);
  EXPECT_NE(p.global->_charMov.Get(), nullptr);
}

TEST_F(LoveSceneTest, ASecondCharGlobalLeavesTheFirstRegistered) {
  Player a = MakePlayer("A");
  Player b = MakePlayer("B");
  engine.Tick();
  EXPECT_EQ(CharGlobal::_instance.Get(), a.global);
  EXPECT_FLOAT_EQ(b.pivot->eulerAngles().y, 90.0f);  // the newcomer still turns its own pivot
  // B is still alive here, but the registration must end up empty rather than pass to B or keep
  // pointing at the destroyed A.
  engine.Destroy(a.obj);
  engine.Tick();
  EXPECT_FALSE(CharGlobal::_instance);  // no stale registration
}

TEST_F(LoveSceneTest, AcceptKissSetsTheKissFlag) {
  Player p = MakePlayer();
  engine.Tick();
  // Shows that the flag starts out false, so the true below can come from AcceptKiss alone.
  EXPECT_FALSE(p.anim->GetBool("Kiss"));
  p.global->AcceptKiss();
  EXPECT_TRUE(p.anim->GetBool("Kiss"));
}

TEST_F(LoveSceneTest, AcceptKissBeforeStartStillReachesTheAnimator) {
  Player p = MakePlayer();
  // No Tick has run, so AcceptKiss cannot count on the links made at start and has to reach the
  // animator regardless.
  p.global->AcceptKiss();
  EXPECT_TRUE(p.anim->GetBool("Kiss"));
}

TEST_F(LoveSceneTest, DisableControlStopsTheCharacterAndTurnsTheModelEveryTime) {
  Player p = MakePlayer();
  engine.Tick();
  // Set by hand so that the false below shows DisableControl clearing it, not just a default
  // value.
  p.anim->SetBool("Walking", true);
  p.global->DisableControl();
  EXPECT_FALSE(p.character->enabled());
  EXPECT_FALSE(p.anim->GetBool("Walking"));
  EXPECT_FLOAT_EQ(p.model->eulerAngles().y, -180.0f);

  // Already facing that way, then nudged: the rotation is set again.
  p.model->SetEulerAngles({0, -180, 0});
  // A second call from -180 must stay at -180. A turn relative to the present angle would move on
  // to -360.
  p.global->DisableControl();
  EXPECT_FLOAT_EQ(p.model->eulerAngles().y, -180.0f);
  // From 35 degrees a relative turn would give -145; the expected -180 shows that the yaw is set
  // outright.
  p.model->SetEulerAngles({0, 35, 0});
  p.global->DisableControl();
  EXPECT_FLOAT_EQ(p.model->eulerAngles().y, -180.0f);
}

TEST_F(LoveSceneTest, CharGlobalWithoutACharacterLogsAndGoesOn) {
  CharGlobal* g = nullptr;
  engine.Build([&] { g = engine.CreateObject("Lonely")->AddComponent<CharGlobal>(); });
  engine.Tick();
  EXPECT_TRUE(log.Contains("CharGlobal: no Character"));
  // Neither call has a character, model or animator to work on. Both must return normally, and
  // AcceptKiss must also leave a log line.
  g->DisableControl();
  g->AcceptKiss();
  EXPECT_TRUE(log.Contains("AcceptKiss without an animator"));
}

// --- HeartMove ---

TEST_F(LoveSceneTest, HeartStaysOnOtherMarkersAndGoesOnMarkerFive) {
  struct Case {
    const char* tag;
    int marker;
    bool removed;
  };
  // The heart goes when tag and number both match. The rows break one condition at a time: wrong
  // number twice, wrong tag with the right number, right tag without a component, and last the
  // full match.
  const Case cases[] = {
      {"EventosColision", 4, false},
      {"EventosColision", 0, false},
      {"Colisionador", 5, false},
      {"EventosColision", -1, false},  // tagged but no marker component
      {"EventosColision", 5, true},
  };
  // Hearts and markers of earlier rows stay in the scene, so on a shared spot the last marker
  // would also reach the hearts that were meant to stay.
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.marker));
    tz::GameObject* heart = Box("Heart", {x, 0, 0}, "Heart");
    heart->AddComponent<HeartMove>();
    // The Ref turns false once the object is destroyed, which the plain pointer could not show.
    tz::Ref<tz::GameObject> ref = heart;
    Box("Marker", {x, 0, 0}, c.tag, c.marker);
    // Two ticks leave time for the contact to be handled and for the removal to take effect.
    engine.Tick();
    engine.Tick();
    EXPECT_EQ(!ref, c.removed);
    x += 10;  // each case on its own spot
  }
}

// --- NivelTerminado ---

class FinishTest : public LoveSceneTest {
 protected:
  Player player{};
  Musica* musica = nullptr;
  NivelTerminado* finish = nullptr;
  tz::FeedbackPlayer* finalFx = nullptr;

  // Leaves the player at the origin, the finish 20 units away and the menu theme sounding, so
  // nothing touches the finish until a test puts something there.
  void SetUp() override {
    LoveSceneTest::SetUp();
    player = MakePlayer();
    musica = engine.Instantiate(MakeMusicPlayerPrefab(), {0, 0, 0})->GetComponent<Musica>();
    // Starts from theme 0, so the later change to the level theme can be heard as theme_menu
    // stopping.
    musica->ColocarTema(0);
    engine.Build([&] {
      tz::GameObject* o = engine.CreateObject("Finish");
      o->SetPosition({20, 0, 0});
      o->AddComponent<tz::Collider2D>()->isTrigger = true;
      finish = o->AddComponent<NivelTerminado>();
      finalFx = o->AddComponent<tz::FeedbackPlayer>();
      finalFx->items.push_back(tz::FeedbackSound{"sfx_kiss", 1});
      finish->_feedFinal = finalFx;
    });
    // Lets the finish and the player get through their start before a test brings in a heart.
    engine.Tick();
  }
  void TickSeconds(float s) {
    // Adding 0.5 rounds to the nearest tick, so a float product just under a whole number loses
    // none: 1.3 s gives 78 ticks, 0.3 s gives 18.
    for (int i = 0, n = static_cast<int>(s * 60 + 0.5f); i < n; ++i) engine.Tick();
  }
};

TEST_F(FinishTest, HeartArrivalKissesThenRemovesTheHeartAndPlaysTheLevelTheme) {
  tz::GameObject* heart = Box("Heart", {20, 0, 0}, "EventosColision", 5);
  tz::Ref<tz::GameObject> heartRef = heart;
  // The contact itself kisses, switches the finish off and sets up the delayed DisableHeart call.
  // Removing the heart, the effects and the level theme wait for that call.
  engine.Tick();
  EXPECT_EQ(log.Count("cantidad"), 1);
  EXPECT_TRUE(player.anim->GetBool("Kiss"));
  EXPECT_FALSE(finish->_enabled);
  EXPECT_EQ(finish->_heart.Get(), heart);
  // The pending call is looked up by its name as a string, so renaming the method means changing
  // this string too.
  EXPECT_TRUE(finish->IsInvoking("DisableHeart"));

  // The heart must still be there 60 ticks after the contact and be gone after 18 more, which puts
  // the delay between 1.0 and 1.3 seconds.
  TickSeconds(1.0f);
  EXPECT_TRUE(heartRef);  // not yet
  EXPECT_TRUE(audio.Sounding("theme_menu"));
  TickSeconds(0.3f);
  EXPECT_FALSE(heartRef);
  EXPECT_EQ(finalFx->playCount, 1);
  EXPECT_TRUE(audio.Sounding("theme_level"));
  EXPECT_FALSE(audio.Sounding("theme_menu"));
}

TEST_F(FinishTest, FiresOnce) {
  Box("Heart", {20, 0, 0}, "EventosColision", 5);
  engine.Tick();
  // Arrives while the first heart's delayed call is still pending. The finish has cleared _enabled
  // by then, so this one must not start a second round.
  Box("Heart2", {20, 0, 0}, "EventosColision", 5);  // a second arrival
  engine.Tick();
  TickSeconds(2);
  EXPECT_EQ(log.Count("cantidad"), 1);
  EXPECT_EQ(finalFx->playCount, 1);
}

TEST_F(FinishTest, IgnoresThePlayerAndOtherMarkers) {
  // Each box fails on one point: the first has the right tag with number 4, the second has number
  // 5 with the wrong tag. The player then steps in with neither.
  Box("Four", {20, 0, 0}, "EventosColision", 4);
  Box("Untagged", {20, 0, 0}, "Colisionador", 5);
  player.obj->SetPosition({20, 0, 0});
  TickSeconds(0.2f);
  EXPECT_EQ(log.Count("cantidad"), 0);
  EXPECT_TRUE(finish->_enabled);
  EXPECT_FALSE(player.anim->GetBool("Kiss"));
}

TEST_F(FinishTest, WithoutCharacterOrMusicTheFinishStillRuns) {
  // Both existed when the finish started, so it has to cope with their going away later, not just
  // with their never having been there.
  engine.Destroy(player.obj);
  engine.Destroy(musica->gameObject());
  engine.Tick();
  tz::Ref<tz::GameObject> heart = Box("Heart", {20, 0, 0}, "EventosColision", 5);
  engine.Tick();
  EXPECT_EQ(log.Count("cantidad"), 1);
  EXPECT_TRUE(log.Contains("no character to kiss"));
  TickSeconds(1.3f);
  EXPECT_FALSE(heart);
  EXPECT_EQ(finalFx->playCount, 1);
}

TEST_F(FinishTest, AHeartGoneBeforeTheDelayIsLoggedNotFatal) {
  tz::GameObject* heart = Box("Heart", {20, 0, 0}, "EventosColision", 5);
  engine.Tick();
  // Removed between the contact and the delayed call, so the finish finds its kept heart reference
  // empty. It must log that and still go on to the level theme.
  engine.Destroy(heart);
  TickSeconds(1.3f);
  EXPECT_TRUE(log.Contains("the heart is already gone"));
  EXPECT_TRUE(audio.Sounding("theme_level"));
}

TEST_F(FinishTest, HeartTravelCarriesTheHeartToTheFinish) {
  tz::GameObject* heart = Box("Heart", {10, 3, 0}, "EventosColision", 5);
  auto* travel = heart->AddComponent<HeartTravel>();
  travel->_target = finish->gameObject();
  tz::Ref<tz::GameObject> heartRef = heart;
  // After one second the heart is on its way and has not touched the finish; by 2.1 seconds it
  // must have arrived.
  TickSeconds(1.0f);
  EXPECT_EQ(log.Count("cantidad"), 0);  // still on its way
  EXPECT_GT(heart->position().x, 10.0f);
  EXPECT_LT(heart->position().x, 20.0f);
  TickSeconds(1.1f);
  EXPECT_TRUE(travel->Arrived());
  // An exact comparison: the heart has to end on the target itself, not just close to it.
  EXPECT_EQ(heart->position(), (tz::Vec3{20, 0, 0}));
  EXPECT_EQ(log.Count("cantidad"), 1);
  TickSeconds(1.3f);
  EXPECT_FALSE(heartRef);
}

TEST_F(FinishTest, HeartTravelWithoutAFinishLogsOnce) {
  tz::GameObject* heart = Box("Heart", {10, 3, 0}, "EventosColision", 5);
  heart->AddComponent<HeartTravel>();
  // Half a second is 30 ticks, so a message repeated on each tick would be counted about 30 times
  // instead of once.
  TickSeconds(0.5f);
  int n = 0;
  for (auto& l : log.Lines()) n += l.find("no finish to travel to") != std::string::npos;
  EXPECT_EQ(n, 1);
  EXPECT_EQ(heart->position(), (tz::Vec3{10, 3, 0}));
}

// --- LoveFeed ---

TEST_F(LoveSceneTest, LoveFeedZoomsInAndPlaysEffectsForThePlayerOnly) {
  tz::CameraController* cam = nullptr;
  tz::FeedbackPlayer* fx = nullptr;
  LoveFeed* feed = nullptr;
  tz::GameObject* close = nullptr;
  engine.Build([&] {
    cam = engine.CreateObject("Camera")->AddComponent<tz::CameraController>();
    fx = engine.CreateObject("Fx")->AddComponent<tz::FeedbackPlayer>();
    close = engine.CreateObject("CloseUp");
    // Starts hidden, so that finding it active at the end shows TestZoom turned it on.
    close->SetActive(false);
    tz::GameObject* zone = engine.CreateObject("Zone");
    zone->SetPosition({5, 0, 0});
    zone->AddComponent<tz::Collider2D>()->isTrigger = true;
    feed = zone->AddComponent<LoveFeed>();
    feed->_cameraControl = cam;
    feed->_vfxPlay = fx;
    feed->_closeCam = close;
  });
  // Stands in the same trigger zone, so the player's tag is what makes the difference in the next
  // step.
  Box("Enemy", {5, 0, 0}, "Enemy");
  engine.Tick();
  EXPECT_EQ(fx->playCount, 0);
  // The zoom must not be 1 already, or the check after the player enters would prove nothing.
  EXPECT_NE(cam->MinimumZoom, 1.0f);

  Box("Player", {5, 0, 0}, "Player");
  engine.Tick();
  EXPECT_EQ(fx->playCount, 1);
  EXPECT_EQ(cam->MinimumZoom, 1.0f);

  // Moved off 1 again so that the call below has something to put back.
  cam->MinimumZoom = 4;
  EXPECT_TRUE(feed->CallMethod("TestZoom"));
  EXPECT_TRUE(close->activeSelf());
  EXPECT_EQ(cam->MinimumZoom, 1.0f);
}

// --- PrinSpawn, HuesoPos ---

TEST_F(LoveSceneTest, PrinSpawnPlacesTheFirstTemplateUnderFather) {
  PrinSpawn* spawn = nullptr;
  tz::GameObject* father = nullptr;
  engine.Build([&] {
    father = engine.CreateObject("Father");
    // Away from the origin, so a prince left at the default position would fail the check.
    father->SetPosition({7, 2, 0});
    spawn = engine.CreateObject("Spawner")->AddComponent<PrinSpawn>();
    // With two templates, one child whose name starts with Prince shows that the first was taken
    // and the second left alone.
    spawn->_principes = {tz::MakePrefab("Prince", [](tz::GameObject&) {}),
                         tz::MakePrefab("Other", [](tz::GameObject&) {})};
    spawn->_father = father;
  });
  engine.Tick();
  ASSERT_EQ(father->childCount(), 1);
  tz::GameObject* prince = father->GetChild(0);
  // rfind with position 0 tests for a prefix, so an ending added to the instance's name does no
  // harm.
  EXPECT_EQ(prince->name().rfind("Prince", 0), 0u);
  EXPECT_EQ(prince->position(), (tz::Vec3{7, 2, 0}));
  EXPECT_FLOAT_EQ(prince->eulerAngles().y, 170.0f);
}

TEST_F(LoveSceneTest, PrinSpawnWithNothingToSpawnLogs) {
  engine.Build([&] { engine.CreateObject("Spawner")->AddComponent<PrinSpawn>(); });
  engine.Tick();
  EXPECT_TRUE(log.Contains("PrinSpawn: nothing to spawn"));
}

TEST_F(LoveSceneTest, HuesoPosFollowsTheBoneOnlyWhenAsked) {
  tz::GameObject* bone = nullptr;
  tz::GameObject* hat = nullptr;
  tz::GameObject* scarf = nullptr;
  engine.Build([&] {
    bone = engine.CreateObject("Bone");
    bone->SetPosition({3, 4, 0});
    hat = engine.CreateObject("Hat");
    // One unit above the bone, an offset that must survive both the change of parent and the
    // bone's later move.
    hat->SetPosition({3, 5, 0});
    auto* h = hat->AddComponent<HuesoPos>();
    h->_hueso = bone;
    h->_isChild = true;
    // Has a bone too but leaves _isChild at its default, so it must stay without a parent.
    scarf = engine.CreateObject("Scarf");
    auto* s = scarf->AddComponent<HuesoPos>();
    s->_hueso = bone;
  });
  engine.Tick();
  EXPECT_EQ(hat->parent(), bone);
  EXPECT_EQ(hat->position(), (tz::Vec3{3, 5, 0}));  // kept its place in the world
  EXPECT_EQ(scarf->parent(), nullptr);
  // No Tick follows: as a child, the hat moves with the bone at once, from x = 3 to x = 10.
  bone->SetPosition({10, 4, 0});
  EXPECT_EQ(hat->position(), (tz::Vec3{10, 5, 0}));
}

// --- RotateBack ---

TEST_F(LoveSceneTest, RotateBackLogsHiAtExactly180Only) {
  tz::GameObject* watched = nullptr;
  engine.Build([&] {
    watched = engine.CreateObject("Model");
    engine.CreateObject("Watcher")->AddComponent<RotateBack>()->_rotateObj = watched;
  });
  struct Case {
    float yaw;
    bool hi;
  };
  // Yaw counts by whole turns: -180 + 360 and 540 - 360 both give 180. The rows a tenth of a
  // degree to either side rule out a loose comparison.
  const Case cases[] = {{180, true}, {-180, true}, {540, true}, {179.9f, false},
                        {180.1f, false}, {0, false}, {90, false}, {-90, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    watched->SetEulerAngles({0, c.yaw, 0});
    // Cleared for each row, so the count covers exactly one tick.
    log.Clear();
    engine.Tick();
    EXPECT_EQ(log.Count("hi"), c.hi ? 1 : 0);
  }
}

// --- MensajeBehaviour ---

TEST_F(LoveSceneTest, MensajeBehaviourShowsEachOfTheSevenMessages) {
  tz::Localization::LoadText("es", R"({"mensaje1":"uno","mensaje2":"dos","mensaje3":"tres","mensaje4":"cuatro",
                                       "mensaje5":"cinco","mensaje6":"seis","mensaje7":"siete"})");
  std::map<std::string, int> seen;
  // 700 draws over seven messages give about 100 each, so the limits below come to more than 50
  // and fewer than 200. An even draw strays by about 9, which leaves chance failures very
  // unlikely.
  const int draws = 700;
  for (int i = 0; i < draws; ++i) {
    tz::Text* text = nullptr;
    MensajeBehaviour* msg = nullptr;
    engine.Build([&] {
      tz::GameObject* label = engine.CreateObject("Mensaje");
      text = label->AddComponent<tz::Text>();
      auto* loc = label->AddComponent<tz::LocalizedText>();
      msg = label->AddComponent<MensajeBehaviour>();
      msg->_textoMensaje = loc;
    });
    engine.Tick();
    ASSERT_GE(msg->_indiceTexto, 0);
    ASSERT_LE(msg->_indiceTexto, 6);
    // The index counts from 0 and the keys from 1: index 0 is mensaje1, index 6 is mensaje7.
    std::string key = "mensaje" + std::to_string(msg->_indiceTexto + 1);
    EXPECT_EQ(msg->_textoMensaje->key, key);
    EXPECT_EQ(text->text, tz::Localization::Get(key));
    ++seen[key];
    engine.Destroy(msg->gameObject());
  }
  // A message that was not drawn has no entry in the map, so the loop below would miss it. This
  // count catches it.
  ASSERT_EQ(seen.size(), 7u);
  for (auto& [key, n] : seen) {
    SCOPED_TRACE(key);
    EXPECT_GT(n, draws / 7 / 2);  // roughly even: none far below its share
    EXPECT_LT(n, draws / 7 * 2);
  }
}

TEST_F(LoveSceneTest, MensajeBehaviourWithoutALabelLogs) {
  MensajeBehaviour* msg = nullptr;
  engine.Build([&] { msg = engine.CreateObject("Mensaje")->AddComponent<MensajeBehaviour>(); });
  engine.Tick();
  EXPECT_TRUE(log.Contains("MensajeBehaviour: no message label"));
  // Even with no label to write to, the index must end up in the valid range.
  EXPECT_GE(msg->_indiceTexto, 0);
  EXPECT_LE(msg->_indiceTexto, 6);
}

}  // namespace
