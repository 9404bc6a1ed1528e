// Trigger contacts: who is told, how often, and what a handler may do in the middle of them.
#include "physics_test_support.hpp"

using namespace physics_test;

namespace {

// A ball dropped through a trigger band at y = 0.
struct DropThroughTrigger : ::testing::Test {
  void SetUp() override {
    trigger = &w.triggerBox("coin", {0, 0}, {4, 1});
    triggerLog = &trigger->addComponent<TriggerLog>();
    ball = &w.ball("ball", {0, 3}, 0.25f);
    ballLog = &ball->addComponent<TriggerLog>();
  }
  World w;
  GameObject* trigger = nullptr;
  GameObject* ball = nullptr;
  TriggerLog* triggerLog = nullptr;
  TriggerLog* ballLog = nullptr;
};

}  // namespace

TEST_F(DropThroughTrigger, EnterIsReportedOnceToBothSides) {
  w.frames(120);
  ASSERT_LT(ball->position().y, -2.0f) << "the ball fell right through: a trigger pushes nothing";
  EXPECT_EQ(triggerLog->entered, std::vector<std::string>{"ball"});
  EXPECT_EQ(ballLog->entered, std::vector<std::string>{"coin"});
  // The other side is passed as its collider.
  EXPECT_EQ(triggerLog->others.front(), ball->getComponent<CircleCollider2D>());
  EXPECT_EQ(ballLog->others.front(), trigger->getComponent<BoxCollider2D>());
}

TEST_F(DropThroughTrigger, NothingIsToldFromInsideBox2DsStep) {
  // Handlers run after the step: the world is free to change, and the body's pose is already the
  // one after the step.
  triggerLog->onEnter = [&](Component& other) {
    auto& rb = *other.gameObject().getComponent<Rigidbody2D>();
    EXPECT_FALSE(w.physics->box2d().IsLocked());
    EXPECT_EQ(other.gameObject().position().y, rb.position().y);
    rb.setBodyType(BodyType::Static);
    w.engine.destroyImmediate(*other.gameObject().getComponent<CircleCollider2D>());
  };
  w.frames(120);
  EXPECT_EQ(triggerLog->entered.size(), 1u);
}

TEST_F(DropThroughTrigger, RemovingTheOtherObjectInsideTheHandlerIsSafe) {
  int ballTold = 0;  // the ball's log goes with the ball: count outside it
  ballLog->onEnter = [&](Component&) { ++ballTold; };
  triggerLog->onEnter = [&](Component& other) { w.engine.destroyImmediate(other.gameObject()); };
  w.frames(120);
  EXPECT_EQ(triggerLog->entered, std::vector<std::string>{"ball"});
  EXPECT_EQ(ballTold, 0) << "the ball was gone before its side was told";
  EXPECT_EQ(w.physics->bodyCount(), 1u);
}

TEST_F(DropThroughTrigger, RemovingItselfInsideTheHandlerIsSafe) {
  triggerLog->onEnter = [&](Component&) { w.engine.destroyImmediate(*trigger); };
  w.frames(120);
  EXPECT_EQ(w.physics->bodyCount(), 1u);
  EXPECT_TRUE(ballLog->entered.empty()) << "the coin was gone before the ball's side was told";
}

TEST_F(DropThroughTrigger, DeferredRemovalStillTellsTheOtherSide) {
  // The game removes a coin with a destroy at the end of the frame: the vehicle still hears of it.
  triggerLog->onEnter = [&](Component&) { w.engine.destroy(*trigger); };
  w.frames(120);
  EXPECT_EQ(ballLog->entered, std::vector<std::string>{"coin"});
  EXPECT_TRUE(trigger == nullptr || w.engine.findByPath("coin") == nullptr);
}

TEST_F(DropThroughTrigger, DisabledTriggerSensesNothing) {
  trigger->getComponent<BoxCollider2D>()->setEnabled(false);
  w.frames(120);
  EXPECT_TRUE(triggerLog->entered.empty());
  EXPECT_TRUE(ballLog->entered.empty());
}

TEST_F(DropThroughTrigger, DisabledComponentsAreNotTold) {
  triggerLog->setEnabled(false);
  w.frames(120);
  EXPECT_TRUE(triggerLog->entered.empty());
  EXPECT_EQ(ballLog->entered.size(), 1u);
}

TEST_F(DropThroughTrigger, LeavingAndComingBackIsANewEnter) {
  auto& rb = *ball->getComponent<Rigidbody2D>();
  w.frames(60);
  ASSERT_EQ(triggerLog->entered.size(), 1u);
  rb.teleport({0, 3});
  w.frames(60);
  EXPECT_EQ(triggerLog->entered.size(), 2u);
}

TEST(Physics, TriggerOnAChildTellsItsObjectAndItsBodysObjectOnce) {
  World w;
  auto& vehicle = w.object("vehicle", {0, 3}, [](GameObject& o) {
    o.addComponent<Rigidbody2D>();
    o.addComponent<BoxCollider2D>().setSize({2, 0.5f});
  });
  auto& vehicleLog = vehicle.addComponent<TriggerLog>();
  auto& head = w.object(
      "head", {0.5f, 3.6f},
      [](GameObject& o) {
        auto& c = o.addComponent<CircleCollider2D>();
        c.setRadius(0.2f);
        c.setTrigger(true);
      },
      &vehicle);
  auto& headLog = head.addComponent<TriggerLog>();
  auto& ground = w.ground(0, -50, 50);
  auto& groundLog = ground.addComponent<TriggerLog>();
  // Roll the vehicle over so the head touches the ground.
  vehicle.getComponent<Rigidbody2D>()->setAngularVelocity(-200);
  w.frames(180);
  EXPECT_EQ(headLog.entered, std::vector<std::string>{"ground"});
  EXPECT_EQ(vehicleLog.entered, std::vector<std::string>{"ground"}) << "the body's object hears of its child's trigger";
  EXPECT_EQ(groundLog.entered, std::vector<std::string>{"head"});
}

TEST(Physics, TriggerAlongAChainReportsOncePerStartNotPerEdge) {
  World w;
  auto& ground = w.ground(0, -10, 200);
  auto& groundLog = ground.addComponent<TriggerLog>();
  // A wheel-shaped trigger hanging just into the ground from a body that slides along it.
  auto& sled = w.object("sled", {0, 0.4f}, [](GameObject& o) {
    auto& rb = o.addComponent<Rigidbody2D>();
    rb.setGravityScale(0);
    rb.setVelocity({10, 0});
    rb.setLinearDamping(0);
    auto& c = o.addComponent<CircleCollider2D>();
    c.setRadius(0.5f);
    c.setTrigger(true);
  });
  w.frames(120);
  ASSERT_GT(sled.position().x, 15.0f) << "crossed many edges";
  EXPECT_EQ(groundLog.entered.size(), 1u);
}

TEST(Physics, EveryContactThatStartedInTheStepIsDelivered) {
  // A head's trigger lands on two obstacles in the same step; its handler disables the trigger on
  // the first, and the second is still handled in full.
  World w;
  w.box("stone", {-0.3f, 0}, {0.5f, 0.5f}, BodyType::Static);
  w.box("box", {0.3f, 0}, {0.5f, 0.5f}, BodyType::Static);
  auto& head = w.object("head", {0, 0.6f}, [](GameObject& o) {
    o.addComponent<Rigidbody2D>();
    auto& c = o.addComponent<CircleCollider2D>();
    c.setRadius(0.35f);
    c.setTrigger(true);
  });
  auto& log = head.addComponent<TriggerLog>();
  log.onEnter = [&](Component&) { head.getComponent<CircleCollider2D>()->setEnabled(false); };
  w.frames(60);
  std::vector<std::string> seen = log.entered;
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"box", "stone"}));
}

TEST(Physics, SwitchingABodyToDynamicInsideATriggerIsNotANewEnter) {
  // A stickman hit by the vehicle becomes dynamic while the two still overlap.
  World w;
  auto& stickman = w.object("stickman", {0, 0}, [](GameObject& o) {
    o.addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    auto& c = o.addComponent<BoxCollider2D>();
    c.setSize({0.5f, 2});
    c.setTrigger(true);
  });
  auto& log = stickman.addComponent<TriggerLog>();
  log.onEnter = [&](Component&) {
    auto& rb = *stickman.getComponent<Rigidbody2D>();
    rb.setBodyType(BodyType::Dynamic);
    rb.setGravityScale(0);
  };
  auto& vehicle = w.box("vehicle", {-3, 0}, {1, 1});
  auto& vrb = *vehicle.getComponent<Rigidbody2D>();
  vrb.setGravityScale(0);
  vrb.setVelocity({2, 0});
  w.frames(120);
  EXPECT_EQ(stickman.getComponent<Rigidbody2D>()->bodyType(), BodyType::Dynamic);
  EXPECT_EQ(log.entered, std::vector<std::string>{"vehicle"});
}

TEST(Physics, ReshapingAColliderInsideATriggerIsNotANewEnter) {
  World w;
  auto& zone = w.triggerBox("zone", {0, 0}, {4, 4});
  auto& log = zone.addComponent<TriggerLog>();
  auto& ball = w.ball("ball", {0, 0}, 0.3f);
  ball.getComponent<Rigidbody2D>()->setGravityScale(0);
  w.frames(5);
  ASSERT_EQ(log.entered.size(), 1u);
  ball.getComponent<CircleCollider2D>()->setRadius(0.5f);
  ball.setLocalScale({1.5f, 1.5f, 1});
  w.frames(5);
  EXPECT_EQ(log.entered.size(), 1u);
}

TEST(Physics, DriverContactTellsBothSides) {
  World w;
  auto& coin = w.triggerBox("coin", {100, 100}, {1, 1});
  auto& coinLog = coin.addComponent<TriggerLog>();
  auto& car = w.box("car", {0, 0}, {1, 1}, BodyType::Static);
  auto& carLog = car.addComponent<TriggerLog>();
  w.physics->deliverContact(*car.getComponent<BoxCollider2D>(), *coin.getComponent<BoxCollider2D>());
  EXPECT_EQ(coinLog.entered, std::vector<std::string>{"car"});
  EXPECT_EQ(carLog.entered, std::vector<std::string>{"coin"});
}

TEST(Physics, StaticTriggersOnlySenseMovingBodies) {
  // Box2D makes no contact between two bodies that are both static or kinematic.
  World w;
  auto& coin = w.triggerBox("coin", {0, 0}, {1, 1});
  auto& log = coin.addComponent<TriggerLog>();
  w.box("crate", {0, 0}, {0.5f, 0.5f}, BodyType::Static);
  auto& bullet = w.object("bullet", {-2, 0}, [](GameObject& o) {
    o.addComponent<Rigidbody2D>().setGravityScale(0);  // dynamic, moved by its transform
    auto& c = o.addComponent<CircleCollider2D>();
    c.setRadius(0.1f);
    c.setTrigger(true);
  });
  w.frames(5);
  EXPECT_TRUE(log.entered.empty());
  for (int i = 0; i < 20; ++i) {
    bullet.setLocalPosition(bullet.localPosition() + Vec3{0.2f, 0, 0});
    w.frames(1);
  }
  EXPECT_EQ(log.entered, std::vector<std::string>{"bullet"});
}

namespace {

// Two colliders' categories and masks, and whether the pair is made: a ball falls through a trigger
// band onto a floor, each of the three with its own filter.
struct FilterCase {
  const char* name;
  int ballCategory;
  std::uint16_t ballMask;
  int otherCategory;
  std::uint16_t otherMask;
  bool meets;
};

class CategoryFilter : public ::testing::TestWithParam<FilterCase> {};

}  // namespace

TEST_P(CategoryFilter, APairIsMadeOnlyWhenEachMaskTakesTheOthersCategory) {
  const FilterCase& c = GetParam();
  World w;
  auto& floor = w.box("floor", {0, -3}, {6, 0.5f}, BodyType::Static);
  auto& band = w.triggerBox("band", {0, 0}, {4, 1});
  auto& ball = w.ball("ball", {0, 2}, 0.25f);
  auto& log = ball.addComponent<TriggerLog>();
  for (Collider2D* other : {static_cast<Collider2D*>(floor.getComponent<BoxCollider2D>()),
                            static_cast<Collider2D*>(band.getComponent<BoxCollider2D>())}) {
    other->setCategory(c.otherCategory);
    other->setCollidesWith(c.otherMask);
  }
  auto* collider = ball.getComponent<CircleCollider2D>();
  collider->setCategory(c.ballCategory);
  collider->setCollidesWith(c.ballMask);
  // Box2D holds the same filter data on the fixture.
  EXPECT_EQ(collider->fixtures().front()->GetFilterData().categoryBits, 1u << c.ballCategory);
  EXPECT_EQ(collider->fixtures().front()->GetFilterData().maskBits, c.ballMask);
  w.frames(150);
  EXPECT_EQ(log.entered.size(), c.meets ? 1u : 0u) << "the trigger band";
  if (c.meets)
    EXPECT_NEAR(ball.position().y, -2.5f, 0.05f) << "the ball rests on the floor";
  else
    EXPECT_LT(ball.position().y, -5.0f) << "the ball fell through the floor";
}

INSTANTIATE_TEST_SUITE_P(Physics, CategoryFilter,
                         ::testing::Values(FilterCase{"Defaults", 0, 0xffff, 0, 0xffff, true},
                                           FilterCase{"EachTakesTheOther", 3, 1u << 5, 5, 1u << 3, true},
                                           FilterCase{"TheBallRefuses", 3, 1u << 4, 5, 0xffff, false},
                                           FilterCase{"TheOthersRefuse", 3, 0xffff, 5, 1u << 4, false},
                                           FilterCase{"SameCategoryLeftOut", 2, 0xffff & ~(1u << 2), 2, 0xffff, false},
                                           FilterCase{"EmptyMask", 0, 0, 0, 0xffff, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Physics, ACategoryChangedInPlayTakesEffectOnPairsAlreadyMade) {
  World w;
  w.ground();
  auto& box = w.box("box", {0, 0.6f}, {1, 1});
  w.frames(60);
  ASSERT_NEAR(box.position().y, 0.5f, 0.03f);
  box.getComponent<BoxCollider2D>()->setCollidesWith(static_cast<std::uint16_t>(~1u));
  w.frames(60);
  EXPECT_LT(box.position().y, -2.0f) << "the box no longer takes the ground's category 0";
}
