// What a canvas draws, in which order and where: through a recording renderer, through the render
// system, and as real pixels from the software renderer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/image.hpp"
#include "platform/render/null/null_renderer.hpp"
#include "platform/render/render_system.hpp"
#include "platform/render/sdl/screenshot.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/on_screen_control.hpp"
#include "platform/ui/ui_layout.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using namespace uitest;

namespace {

// Builds small canvases on a 600 × 800 screen and checks the resulting draw calls, or the pixels
// of an offscreen shot. Most tests go through draw(), which empties the shared recorder and then
// has the canvas draw into it, so indexes and counts refer to a single drawing. Positions are
// given with y up from an anchor, while recorded boxes have y down from the top left. After
// pushing input a test runs frame() before drawing; a changed field such as a colour or a fill
// share is picked up by the next draw() alone.
class Drawing : public UiTest {
 protected:
  // Calls the canvas directly, with no render system involved. The object must have a Canvas
  // component.
  void draw(GameObject& canvasObject) {
    recorder.calls.clear();
    canvasObject.getComponent<Canvas>()->drawOverlay(recorder);
  }
  // With this size one canvas unit is one pixel, so expected boxes can be worked out straight from
  // the element sizes.
  RecordingRenderer recorder{{600, 800}};
};

TEST_F(Drawing, ACanvasDrawsItsSubtreeInHierarchyOrder) {
  GameObject& root = canvas("Canvas");
  GameObject& panel = element(root, "Panel", {0.5f, 0.5f}, {0, 0}, {500, 400});
  auto& card = panel.addComponent<UiImage>();
  card.shape = ImageShape::RoundedRect;
  card.color = Color::rgb(0xffffff);
  // Hangs from the panel's top edge at y 200: 50 down puts its centre at 250, and a height of 60
  // makes the box start at 220.
  GameObject& title = element(panel, "Title", {0.5f, 1}, {0, -50}, {400, 60});
  title.addComponent<Text>().text = "胜利";
  title.getComponent<Text>()->fontSize = 40;
  // Measured up from the panel's bottom edge at y 600: 80 up gives a centre of 520, so a height of
  // 80 starts at 480.
  GameObject& ok = element(panel, "Ok", {0.5f, 0}, {0, 80}, {200, 80});
  ok.addComponent<UiImage>().color = Color::rgb(0x3cb371);
  GameObject& hidden = element(panel, "Hidden", {0.5f, 0.5f}, {0, 0}, {50, 50});
  hidden.addComponent<UiImage>();
  // It has an image of its own, so the count of 3 below shows that an inactive object is left out.
  hidden.setActive(false);

  draw(root);
  ASSERT_EQ(recorder.calls.size(), 3u);
  EXPECT_EQ(recorder.calls[0].kind, "roundedRect");
  expectRectNear(recorder.calls[0].box, {50, 200, 500, 400});
  EXPECT_EQ(recorder.calls[1].kind, "text");
  EXPECT_EQ(recorder.calls[1].text, "胜利");
  expectRectNear(recorder.calls[1].box, {100, 220, 400, 60});
  EXPECT_FLOAT_EQ(recorder.calls[1].style.size, 40);
  EXPECT_EQ(recorder.calls[2].kind, "rect");
  expectRectNear(recorder.calls[2].box, {200, 480, 200, 80});
  EXPECT_EQ(recorder.calls[2].color, Color::rgb(0x3cb371));

  // Twice the window: twice the pixels, twice the font.
  RecordingRenderer big({1200, 1600});
  // Bypasses draw(), which is tied to the 600 × 800 recorder; the same tree is drawn again without
  // being rebuilt.
  root.getComponent<Canvas>()->drawOverlay(big);
  ASSERT_EQ(big.calls.size(), 3u);
  EXPECT_FLOAT_EQ(big.calls[1].style.size, 80);
  expectRectNear(big.calls[2].box, {400, 960, 400, 160});
}

// A number label that shrinks to fit: short numbers keep their size, the store's largest ones are drawn
// smaller on one line inside the box.
TEST_F(Drawing, AShrinkingLabelKeepsALongNumberOnOneLineInsideItsBox) {
  GameObject& root = canvas("Canvas");
  GameObject& box = element(root, "Score", {0.5f, 0.5f}, {0, 0}, {90, 60});
  Text& label = box.addComponent<Text>();
  label.fontSize = 44;
  label.shrinkToFit = true;
  // From one digit to the two ends of the 32-bit range, the last being the longest at 11
  // characters.
  for (const char* number : {"7", "1234567", "2147483647", "-2147483648"}) {
    SCOPED_TRACE(number);
    label.text = number;
    draw(root);
    ASSERT_EQ(recorder.calls.size(), 1u);
    const auto& call = recorder.calls[0];
    EXPECT_EQ(call.style.overflow, TextOverflow::Overflow) << "one line";
    EXPECT_LE(call.style.size, 44);
    // Measures the text with the very style that was drawn, so the limits test the chosen size and
    // not the requested 44.
    const Vec2 drawn = recorder.measureText(call.text, call.style, 0);
    EXPECT_LE(drawn.x, 90.0f);
    EXPECT_LE(drawn.y, 60.0f);
    if (std::string(number) == "7") {
      EXPECT_FLOAT_EQ(call.style.size, 44) << "never larger, and not smaller when it fits";
    }
  }
}

TEST_F(Drawing, ACanvasGroupFadesItsWholeSubtree) {
  GameObject& root = canvas("Canvas");
  GameObject& panel = element(root, "Panel", {0.5f, 0.5f}, {0, 0}, {500, 400});
  panel.addComponent<UiImage>().color = Color::rgb(0xff0000, 0.8f);
  GameObject& label = element(panel, "Label", {0.5f, 0.5f}, {0, 0}, {100, 40});
  label.addComponent<Text>().text = "3";
  auto& group = panel.addComponent<CanvasGroup>();
  AlphaTarget& target = group;  // what a fade animation drives
  target.setAlpha(0.5f);
  draw(root);
  ASSERT_EQ(recorder.calls.size(), 2u);
  // The image's own alpha is multiplied by the group's: 0.8 × 0.5 = 0.4. The label on the child
  // starts at 1 and ends at 0.5, so the fade reaches below the group's own object.
  EXPECT_FLOAT_EQ(recorder.calls[0].color.a, 0.4f);
  EXPECT_FLOAT_EQ(recorder.calls[1].color.a, 0.5f);

  // A value above the range is held at 1 and not stored as 7.
  target.setAlpha(7);
  EXPECT_FLOAT_EQ(group.alpha(), 1);
  // At zero the subtree produces no draw calls at all, rather than fully transparent ones.
  target.setAlpha(0);
  draw(root);
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(Drawing, PressedAndDisabledLooksTintTheButtonsImage) {
  GameObject& root = canvas("Canvas");
  Button& b = button(root, "Btn", {0.5f, 0.5f}, {0, 0}, {300, 100}, nullptr);
  b.pressedColor = Color::rgb(0x808080);
  b.disabledColor = Color::rgb(0x404040, 0.5f);
  // Redraws and returns the first plain rectangle, which is the button's image since nothing
  // stands before it. It runs no frame, so callers that push input must do that first.
  auto colour = [&] {
    draw(root);
    return recorder.ofKind("rect").at(0).color;
  };
  EXPECT_EQ(colour(), Color::white());
  down({300, 400});
  frame();
  EXPECT_EQ(colour(), Color::rgb(0x808080));
  up({300, 400});
  frame();
  EXPECT_EQ(colour(), Color::white());
  b.interactable = false;
  // No frame since the flag changed: the disabled look is chosen while drawing.
  EXPECT_EQ(colour(), Color::rgb(0x404040, 0.5f));

  // A held control shows its pressed colour.
  GameObject& gas = element(root, "Gas", {1, 0}, {-100, 100}, {160, 160});
  gas.addComponent<UiImage>().color = Color::rgb(0x00ff00);
  gas.addComponent<OnScreenControl>().controlName = "gas";
  gas.getComponent<OnScreenControl>()->pressedColor = Color::rgb(0x808080);
  // The control's centre is 100 in from the right and 100 up from the bottom, at (500, 700). It is
  // pressed with a pointer id of its own, 3.
  down({500, 700}, 3);
  frame();
  draw(root);
  // The tint multiplies each channel: green 0xff by 0x80 gives 0x80, and the zero channels stay
  // zero.
  EXPECT_EQ(recorder.ofKind("rect").back().color, Color::rgb(0x008000));
}

TEST_F(Drawing, AHeldPedalSinksOntoItsShadowAndIsDrawnPushed) {
  GameObject& root = canvas("Canvas");
  for (auto [name, icon] : {std::pair{"gas", UiIcon::GasPedal}, std::pair{"brake", UiIcon::BrakePedal}}) {
    SCOPED_TRACE(name);
    GameObject& pedal = element(root, name, {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto& image = pedal.addComponent<UiImage>();
    image.shape = ImageShape::Circle;
    image.color = Color::rgb(0x43a047);
    image.icon = icon;
    // The alpha of 0.3 matters to look(), which tells shadow from body by it.
    image.shadowColor = Color::rgb(0x000000, 0.3f);
    image.shadowOffset = {0, -8};
    pedal.addComponent<OnScreenControl>().controlName = name;
    // Runs a frame, draws, and sorts the calls into body circles, shadow circles and the boxes of
    // the icon's shapes. Body and shadow are both circles, so an alpha below 0.5 marks the shadow.
    auto look = [&] {
      frame();
      draw(root);
      std::vector<DrawCall> body, shadow;
      for (const DrawCall& c : recorder.ofKind("circle")) (c.color.a < 0.5f ? shadow : body).push_back(c);
      std::vector<Rect> iconParts;
      for (const DrawCall& c : recorder.calls)
        if (c.kind == "polygon" || c.kind == "polyline" || c.kind == "roundedRect") iconParts.push_back(c.box);
      return std::tuple{body, shadow, iconParts};
    };
    const auto [upBody, upShadow, upIcon] = look();
    ASSERT_FALSE(upBody.empty());
    EXPECT_FALSE(upShadow.empty()) << "released, it stands above its shadow";

    // Held by the driver (as the autopilot and scripts hold it), not by a pointer: it looks held all the same.
    engine.input().push(ControlEvent{name, true});
    const auto [downBody, downShadow, downIcon] = look();
    ASSERT_FALSE(downBody.empty());
    EXPECT_TRUE(downShadow.empty()) << "pressed, it sits on its shadow";
    // The sink equals the shadow's offset of 8, and y grows downward in recorded boxes, hence the
    // plus.
    EXPECT_NEAR(downBody.front().box.center().y, upBody.front().box.center().y + 8, 0.01f) << "8 px lower";
    EXPECT_NE(downBody.front().color, upBody.front().color) << "tinted with the pressed colour";
    // An icon that vanished would also differ from the released one, so its presence is checked
    // before the comparison.
    ASSERT_FALSE(downIcon.empty());
    EXPECT_NE(downIcon, upIcon) << "the pedal itself is drawn pushed";

    engine.input().push(ControlEvent{name, false});
    const auto [againBody, againShadow, againIcon] = look();
    EXPECT_EQ(againIcon, upIcon);
    EXPECT_FALSE(againShadow.empty());
    // Both pedals share one place on one canvas. Left active, the first would add its circles and
    // icon to the second one's look().
    pedal.setActive(false);
  }
}

TEST_F(Drawing, APedalLooksHeldWhileItsKeyIsHeldButOnlyLooks) {
  GameObject& root = canvas("Canvas");
  GameObject& pedal = element(root, "Gas", {0.5f, 0.5f}, {0, 0}, {200, 200});
  pedal.addComponent<UiImage>().icon = UiIcon::GasPedal;
  auto& control = pedal.addComponent<OnScreenControl>();
  control.controlName = "gas";
  control.key = "left";
  // Compares the icon by the boxes of its polygons, which change when it is drawn pushed.
  auto icon = [&] {
    frame();
    draw(root);
    std::vector<Rect> parts;
    for (const DrawCall& c : recorder.calls)
      if (c.kind == "polygon") parts.push_back(c.box);
    return parts;
  };
  const auto released = icon();
  // This key is not released again, so the checks that follow also run with an unrelated key down.
  engine.input().push(KeyEvent{Key::Right, true});
  EXPECT_EQ(icon(), released) << "another key";
  engine.input().push(KeyEvent{Key::Left, true});
  EXPECT_NE(icon(), released);
  EXPECT_TRUE(control.looksHeld());
  EXPECT_FALSE(engine.input().controlHeld("gas")) << "the key holds the look, not the control";
  engine.input().push(KeyEvent{Key::Left, false});
  EXPECT_EQ(icon(), released);
}

TEST_F(Drawing, PedalsDrawnPushedStayInsideTheirBox) {
  for (UiIcon icon : {UiIcon::GasPedal, UiIcon::BrakePedal}) {
    RecordingRenderer r;
    // The last argument asks for the pushed form. The limits below are the 40 × 40 box with 2 px
    // of play on each side: 98..142 across and 198..242 down.
    drawIcon(r, icon, {100, 200, 40, 40}, Color::white(), true);
    ASSERT_FALSE(r.calls.empty());
    for (const DrawCall& c : r.calls) {
      EXPECT_GE(c.box.x, 98.0f);
      EXPECT_GE(c.box.y, 198.0f);
      EXPECT_LE(c.box.x + c.box.w, 142.0f);
      EXPECT_LE(c.box.y + c.box.h, 242.0f);
    }
  }
}

TEST_F(Drawing, PanelCardsHaveASoftShadowAnOutlineAndAFillShare) {
  GameObject& root = canvas("Canvas");
  GameObject& card = element(root, "Card", {0.5f, 0.5f}, {0, 0}, {400, 300});
  auto& image = card.addComponent<UiImage>();
  image.shape = ImageShape::RoundedRect;
  image.shadowColor = Color::rgb(0x000000, 0.5f);
  image.shadowOffset = {0, -10};
  image.outlineWidth = 4;
  draw(root);
  // Shadow layers first, largest first, moved 10 px down; then the card; then its outline.
  const auto rounded = recorder.ofKind("roundedRect");
  // At least two shadow layers and the card are needed for the indexes used next.
  ASSERT_GE(rounded.size(), 3u);
  EXPECT_GT(rounded[0].box.w, rounded[1].box.w);
  // The card is the last rounded rectangle, so the one before it is the final shadow layer. Its
  // centre is the card's 400 plus the 10 px offset.
  EXPECT_NEAR(rounded[rounded.size() - 2].box.center().y, 410, 0.01f);
  expectRectNear(rounded.back().box, {100, 250, 400, 300});
  EXPECT_EQ(recorder.calls.back().kind, "polyline");
  expectRectNear(recorder.calls.back().box, {100, 250, 400, 300}, 0.5f);

  // A progress bar at 25 %.
  image.shadowColor = Color::clear();
  image.outlineWidth = 0;
  // A quarter of 400 is 100, and the bar keeps its left edge at 100. With shadow and outline off,
  // the share is the one call left.
  image.fillAmount = 0.25f;
  draw(root);
  ASSERT_EQ(recorder.calls.size(), 1u);
  expectRectNear(recorder.calls[0].box, {100, 250, 100, 300});
}

TEST_F(Drawing, EveryIconDrawsInsideItsBox) {
  // Walks the enum's name table, so an icon entered there is tested without touching this loop.
  for (auto& [icon, name] : EnumNames<UiIcon>::values) {
    SCOPED_TRACE(name);
    RecordingRenderer r;
    const Rect box{100, 200, 80, 40};  // icons are drawn in the centred 40 × 40 square
    drawIcon(r, icon, box, Color::rgb(0xffcc00));
    // The one value that must draw nothing; it skips the check for at least one call.
    if (icon == UiIcon::None) {
      EXPECT_TRUE(r.calls.empty());
      continue;
    }
    ASSERT_FALSE(r.calls.empty());
    for (const DrawCall& c : r.calls) {
      // The square starts at 100 + (80 − 40) / 2 = 120. The 2 px allow for strokes that reach
      // slightly over the edge.
      EXPECT_GE(c.box.x, 120 - 2.0f);
      EXPECT_GE(c.box.y, 200 - 2.0f);
      EXPECT_LE(c.box.x + c.box.w, 160 + 2.0f);
      EXPECT_LE(c.box.y + c.box.h, 240 + 2.0f);
    }
  }
}

TEST_F(Drawing, CanvasesRegisterWithTheRenderSystemWhileEnabledInSortOrder) {
  auto recorded = std::make_unique<RecordingRenderer>(Vec2{600, 800});
  // Taken before the move, because the render system owns the renderer afterwards and the test
  // still has to read its calls.
  RecordingRenderer* r = recorded.get();
  auto& render = static_cast<RenderSystem&>(engine.addSystem(std::make_unique<RenderSystem>(std::move(recorded))));
  // Drops the fixed size, so that the size now comes from the render output.
  ui->setScreenSize(std::nullopt);
  EXPECT_EQ(ui->screenSize(engine), Vec2(600, 800)) << "pointers map to the render output";

  // Created first but with the higher sort order of 10, so creation order alone would give the
  // opposite result.
  GameObject& front = canvas("Front", {600, 800}, 0, 10);
  element(front, "Red", {0.5f, 0.5f}, {0, 0}, {100, 100}).addComponent<UiImage>().color = Color::rgb(0xff0000);
  GameObject& back = canvas("Back", {600, 800}, 0, 0);
  element(back, "Blue", {0.5f, 0.5f}, {0, 0}, {100, 100}).addComponent<UiImage>().color = Color::rgb(0x0000ff);
  EXPECT_EQ(render.overlayCount(), 2u);
  frame();
  const auto rects = r->ofKind("rect");
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].color, Color::rgb(0x0000ff)) << "the lower sort order draws first";
  EXPECT_EQ(rects[1].color, Color::rgb(0xff0000));

  // Disabling takes the canvas off the overlay list and destroying does the same for the other, so
  // the count goes 2, 1, 0.
  front.getComponent<Canvas>()->setEnabled(false);
  EXPECT_EQ(render.overlayCount(), 1u);
  engine.destroyImmediate(back);
  EXPECT_EQ(render.overlayCount(), 0u);
}

TEST_F(Drawing, TheSoftwareRendererShowsTheButtonItsIconAndItsCaption) {
  engine.addSystem(std::make_unique<RenderSystem>(std::make_unique<NullRenderer>(Vec2{600, 800})));
  GameObject& root = canvas("Canvas");
  // The pixel check at (20, 20) relies on this image reaching the corner, well outside the card.
  GameObject& cover = engine.createObject("Dim", &root);
  cover.addComponent<UiImage>().color = Color::rgb(0x000000, 0.5f);
  GameObject& card = element(root, "Card", {0.5f, 0.5f}, {0, 0}, {500, 500});
  auto& cardImage = card.addComponent<UiImage>();
  cardImage.shape = ImageShape::RoundedRect;
  cardImage.color = Color::rgb(0xfff4dc);
  cardImage.shadowColor = Color::rgb(0x000000, 0.4f);
  cardImage.outlineWidth = 3;
  cardImage.outlineColor = Color::rgb(0x8b5a2b);
  GameObject& title = element(card, "Title", {0.5f, 1}, {0, -60}, {460, 80});
  auto& text = title.addComponent<Text>();
  text.text = "游戏暂停";
  text.fontSize = 48;
  text.color = Color::rgb(0x202020);
  Button& play = button(card, "btnPlay", {0.5f, 0.5f}, {0, -20}, {300, 120}, nullptr);
  auto* playImage = play.gameObject().getComponent<UiImage>();
  playImage->shape = ImageShape::RoundedRect;
  playImage->color = Color::rgb(0x2e8b57);
  playImage->icon = UiIcon::Play;
  playImage->iconColor = Color::white();
  // A row of icons to look at.
  const UiIcon row[] = {UiIcon::Pause, UiIcon::SoundOn, UiIcon::SoundOff, UiIcon::Coin, UiIcon::Home,
                        UiIcon::Retry, UiIcon::Next,    UiIcon::Lock,     UiIcon::Star};
  for (std::size_t i = 0; i < std::size(row); ++i) {
    // Nine icons 52.5 apart run from 40 to 460, leaving 40 on both sides of the 500 wide card and
    // gaps of 4.5 between the 48 px circles.
    GameObject& o = element(card, "Icon" + std::to_string(i), {0, 0}, {40 + 52.5f * i, 60}, {48, 48});
    auto& im = o.addComponent<UiImage>();
    im.color = Color::rgb(0x4169e1);
    im.shape = ImageShape::Circle;
    im.icon = row[i];
    im.iconColor = row[i] == UiIcon::Coin ? Color::rgb(0xffc107) : Color::white();
  }

  auto shot = renderOffscreen(engine, 600, 800);
  // Where no offscreen picture can be made the test is skipped, not failed, and none of the pixel
  // checks run.
  if (!shot.ok()) GTEST_SKIP() << "no software renderer here: " << shot.error();
  const Image& image = *shot;
  // With the variable set, the picture is also saved for a person to look at. The result is
  // discarded, so a failed write does not fail the test.
  if (const char* dir = std::getenv("STICKDRIVE_UI_SHOT_DIR"))
    (void)writePng(image, std::filesystem::path(dir) / "ui_panel.png");

  // Allows 0.05 per colour channel for rounding and blending; alpha is not compared.
  auto near = [](Color a, Color b) {
    return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f;
  };
  // The dimmed world outside the card, the card, the button beside its icon, the icon itself.
  EXPECT_TRUE(near(image.pixel(20, 20), Color::rgb(0x101010))) << "dim cover over the dark clear colour";
  // The button spans 150..450 by 360..480. This point is on the card 30 px above it, and the next
  // one is inside it but left of the icon.
  EXPECT_TRUE(near(image.pixel(300, 330), Color::rgb(0xfff4dc)));
  EXPECT_TRUE(near(image.pixel(175, 420), Color::rgb(0x2e8b57)));
  EXPECT_TRUE(near(image.pixel(300, 420), Color::white())) << "the play triangle in the button's middle";
  // The caption: some pixels in its box are dark text on the card.
  int dark = 0;
  // The caption's 0x20 is a red of about 0.13 and the card's is 1, so 0.3 separates them. The
  // button's red of about 0.18 would pass as dark too, but the rows end at 290, above its top edge
  // at 360.
  for (int y = 210; y < 290; ++y)
    for (int x = 70; x < 530; ++x)
      if (image.pixel(x, y).r < 0.3f) ++dark;
  EXPECT_GT(dark, 200);
}

}  // namespace
