#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

using namespace Quill;
using widgettest::FakeHost;
using widgettest::Log;
using widgettest::Probe;

namespace {

std::string Order(const WidgetContainer& c) {
    std::string out;
    for (Widget* w : c.children)
        out += static_cast<Probe*>(w)->name;
    return out;
}

// Scripts: "+a0" adds a with zOrder 0, ">a" brings a to the front, "<a" to
// the back, "bab" puts a behind b, "fab" puts a in front of b; "x" names a
// widget that is not a child.
struct ZCase {
    const char* script;
    const char* order;
};
const ZCase kZCases[] = {
    {"+a0 +b0", "ab"},          // equal zOrder: the later one is on top
    {"+a0 +b0 <b", "ba"},       // to the back of its band
    {"+a0 +b1 >a", "ab"},       // cannot rise above a higher zOrder
    {"+a1 +b0", "ba"},          // sorted by zOrder whatever the order added
    {"+a0 +b2 +c1", "acb"},     //
    {"+a0 +b1 +c1 <c", "acb"},  // the back of the band of 1, above a
    {"+a0 +b0 +c0 bcb", "acb"}, // behind the reference
    {"+a0 +b0 +c0 fab", "bac"}, // in front of the reference
    {"+a0 +b0 +c0 fac", "bca"}, // in front of the last child: the end
    {"+a0 +b0 +c0 bax", "bca"}, // a reference that is not a child: the end
    {"+a0 +b0 +a0", "ab"},      // adding twice changes nothing
    {"+a0 +b0 >x", "ab"},       // reordering a stranger changes nothing
    {"+a5 +b0 +c9 fba", "bac"}, // the band decides, not the reference
};

TEST(WidgetTree, InsertsAndReordersByZOrder) {
    for (const ZCase& c : kZCases) {
        WidgetContainer root;
        std::map<char, std::unique_ptr<Probe>> widgets;
        auto get = [&](char n) -> Probe* {
            auto& p = widgets[n];
            if (!p)
                p = std::make_unique<Probe>(std::string(1, n), nullptr);
            return p.get();
        };
        std::istringstream in(c.script);
        std::string op;
        while (in >> op) {
            switch (op[0]) {
            case '+': {
                Probe* w = get(op[1]);
                w->zOrder = std::stoi(op.substr(2));
                root.AddWidget(w);
                break;
            }
            case '>':
                root.BringToFront(get(op[1]));
                break;
            case '<':
                root.BringToBack(get(op[1]));
                break;
            case 'b':
                root.PutBehind(get(op[1]), get(op[2]));
                break;
            case 'f':
                root.PutInfront(get(op[1]), get(op[2]));
                break;
            }
        }
        EXPECT_EQ(Order(root), c.order) << c.script;
        root.RemoveAllWidgets();
    }
}

class WidgetTreeTest : public ::testing::Test {
protected:
    FakeHost host;
    WidgetManager manager{&host};
    Log log;
    std::vector<std::unique_ptr<Probe>> owned;

    void SetUp() override { manager.SetScreenArea(Rect(0, 0, 800, 600), Rect(0, 0, 800, 600)); }
    void TearDown() override { manager.RemoveAllWidgets(false, true); }

    Probe* Make(const std::string& name, int x, int y, int w, int h, WidgetContainer* parent = nullptr) {
        owned.push_back(std::make_unique<Probe>(name, &log, x, y, w, h));
        (parent ? parent : &manager)->AddWidget(owned.back().get());
        return owned.back().get();
    }
    void ClearDirty() {
        manager.dirty = false;
        for (auto& p : owned)
            p->dirty = false;
    }
    std::string Dirty() {
        std::string out;
        for (auto& p : owned)
            if (p->dirty)
                out += p->name;
        return out;
    }
};

TEST_F(WidgetTreeTest, UpdateWalkSurvivesChildrenRemovedAddedAndMovedDuringIt) {
    Probe* a = Make("A", 0, 0, 10, 10);
    Probe* b = Make("B", 0, 0, 10, 10);
    Probe* c = Make("C", 0, 0, 10, 10);
    Make("D", 0, 0, 10, 10);
    Probe e("E", &log);
    a->onUpdate = [&] { manager.AddWidget(&e); };
    b->onUpdate = [&] { manager.RemoveWidget(b); };
    c->onUpdate = [&] { manager.BringToFront(c); }; // walked again, not updated again
    manager.UpdateFrame();
    EXPECT_EQ(log, (Log{"A update", "B update", "C update", "D update", "E update"}));
    EXPECT_EQ(Order(manager), "ADEC");
    EXPECT_EQ(b->widgetManager, nullptr);
    EXPECT_EQ(b->parent, nullptr);

    // A widget that removes a later sibling: that sibling is not walked.
    a->onUpdate = [&] { manager.RemoveWidget(&e); };
    c->onUpdate = nullptr;
    log.clear();
    manager.UpdateFrame();
    EXPECT_EQ(log, (Log{"A update", "D update", "C update"}));
    EXPECT_EQ(c->updates, 2);
}

TEST_F(WidgetTreeTest, UpdateWalkFollowsTheFlagsInForce) {
    Probe* top = Make("T", 0, 0, 10, 10);
    Probe* inner = Make("I", 0, 0, 5, 5, top);
    Probe* hidden = Make("H", 50, 50, 10, 10);
    hidden->SetVisible(false); // hidden widgets are still updated
    manager.UpdateFrame();
    EXPECT_EQ(log, (Log{"T update", "I update", "H update"}));

    // A container's modifier holds for its whole subtree.
    top->flagsMod = WidgetFlagsMod{FlagMarkDirty, FlagUpdate};
    ClearDirty();
    log.clear();
    manager.UpdateFrame();
    EXPECT_EQ(log, (Log{"H update"}));
    EXPECT_TRUE(top->dirty);
    EXPECT_TRUE(inner->dirty);
    EXPECT_FALSE(hidden->dirty);

    // Below the base modal widget the below-modal modifier applies.
    top->flagsMod = WidgetFlagsMod{};
    manager.PushModal(hidden, WidgetFlagsMod{0, FlagUpdate});
    log.clear();
    manager.UpdateFrame();
    manager.UpdateFrameF(0.5f);
    EXPECT_EQ(log, (Log{"H update", "H updatef 0.50"}));

    // Detached subtrees are not walked.
    manager.PopModal(hidden);
    manager.RemoveWidget(top);
    log.clear();
    WidgetFlagState state{kDefaultWidgetFlags, kDefaultWidgetFlags, true};
    top->UpdateAll(&state);
    EXPECT_TRUE(log.empty());
}

// Three top-level widgets; one is marked, and the dirty set is compared.
struct DirtyCase {
    const char* name;
    Rect a, b, c;
    bool bSeeThrough, aTransparent, cHidden;
    char marked;
    bool coverOrder; // A, C, B from bottom to top (else A, B, C)
    const char* dirty;
};
const DirtyCase kDirtyCases[] = {
    {"later overlapping sibling",
     {0, 0, 100, 100},
     {50, 50, 100, 100},
     {500, 500, 10, 10},
     false,
     false,
     false,
     'A',
     false,
     "AB"},
    {"earlier sibling stays clean",
     {0, 0, 100, 100},
     {50, 50, 100, 100},
     {500, 500, 10, 10},
     false,
     false,
     false,
     'B',
     false,
     "B"},
    {"see-through marks what lies under",
     {0, 0, 100, 100},
     {50, 50, 100, 100},
     {500, 500, 10, 10},
     true,
     false,
     false,
     'B',
     false,
     "AB"},
    {"touching is not overlapping",
     {0, 0, 100, 100},
     {100, 0, 10, 10},
     {500, 500, 10, 10},
     true,
     false,
     false,
     'B',
     false,
     "B"},
    {"an opaque cover stops the walk down",
     {0, 0, 800, 600},
     {10, 10, 50, 50},
     {0, 0, 200, 200},
     true,
     false,
     false,
     'B',
     true,
     "BC"},
    {"a cover with transparent parts does not",
     {0, 0, 800, 600},
     {10, 10, 50, 50},
     {0, 0, 200, 200},
     true,
     true,
     false,
     'B',
     true,
     "ABC"},
    {"hidden siblings are left alone",
     {0, 0, 100, 100},
     {50, 50, 100, 100},
     {0, 0, 800, 600},
     false,
     false,
     true,
     'A',
     false,
     "AB"},
};

TEST_F(WidgetTreeTest, DirtyMarkingClimbsAndFollowsTheSiblingRules) {
    for (const DirtyCase& dc : kDirtyCases) {
        manager.RemoveAllWidgets();
        owned.clear();
        const bool coverOrder = dc.coverOrder;
        Probe* a = Make("A", dc.a.x, dc.a.y, dc.a.width, dc.a.height);
        Probe* c = coverOrder ? Make("C", dc.c.x, dc.c.y, dc.c.width, dc.c.height) : nullptr;
        Probe* b = Make("B", dc.b.x, dc.b.y, dc.b.width, dc.b.height);
        if (!coverOrder)
            c = Make("C", dc.c.x, dc.c.y, dc.c.width, dc.c.height);
        b->seeThrough = dc.bSeeThrough;
        (coverOrder ? c : a)->hasTransparentParts = dc.aTransparent;
        c->visible = !dc.cHidden;
        ClearDirty();
        Probe* marked = dc.marked == 'A' ? a : b;
        marked->MarkDirty();
        std::string dirty = Dirty();
        std::sort(dirty.begin(), dirty.end());
        EXPECT_EQ(dirty, dc.dirty) << dc.name;
        EXPECT_TRUE(manager.dirty) << dc.name;
    }
}

TEST_F(WidgetTreeTest, DirtyMarksOfDescendantsReachTheirTopLevelWidget) {
    Probe* top = Make("T", 0, 0, 100, 100);
    Probe* inner = Make("I", 10, 10, 20, 20, top);
    Probe* deep = Make("D", 1, 1, 5, 5, inner);
    ClearDirty();
    deep->MarkDirty();
    EXPECT_EQ(Dirty(), "TID");
    EXPECT_TRUE(manager.dirty);

    // A widget removed marks the area it covered.
    ClearDirty();
    top->RemoveWidget(inner);
    EXPECT_EQ(Dirty(), "TID");

    // Resizing to the same rectangle marks nothing; -1 keeps a size.
    ClearDirty();
    top->Resize(0, 0, 100, 100);
    EXPECT_EQ(Dirty(), "");
    top->Resize(5, 6, -1, 50);
    EXPECT_EQ(top->GetRect(), Rect(5, 6, 100, 50));
    EXPECT_EQ(Dirty(), "T");

    ClearDirty();
    manager.MarkAllDirty();
    EXPECT_EQ(Dirty(), "T");
    EXPECT_TRUE(manager.dirty);
}

// The tree for the hit tests, from bottom to top:
//   A (100,100 200x200, insets 10) with child A1 (50,50 20x20)
//   N (400,0 100x100) that refuses the mouse, with child N1 (10,10 10x10)
//   P (0,400 100x100) whose left half lets the point through, above Q (0,400 100x100)
//   H (100,100 50x50) hidden, on top of A
//   E (600,0 100x100) enabled, under X (600,0 100x100) disabled
TEST_F(WidgetTreeTest, HitTestsHonourInsetsVisibilityAndPointChecks) {
    Probe* a = Make("A", 100, 100, 200, 200);
    a->insets = Rect(10, 10, 10, 10);
    Make("A1", 50, 50, 20, 20, a);
    Probe* n = Make("N", 400, 0, 100, 100);
    n->acceptsMouse = false;
    Make("N1", 10, 10, 10, 10, n);
    Make("Q", 0, 400, 100, 100);
    Probe* p = Make("P", 0, 400, 100, 100);
    p->pointVisible = false;
    Probe* h = Make("H", 100, 100, 50, 50);
    h->visible = false;
    Make("E", 600, 0, 100, 100);
    Probe* xw = Make("X", 600, 0, 100, 100);
    xw->disabled = true;

    struct HitCase {
        int x, y;
        const char* name; // "" for none
        int localX, localY;
    };
    const HitCase cases[] = {
        {110, 110, "A", 10, 10},   // the inset corner is inside
        {109, 150, "", 0, 0},      // inside the rectangle, inside the left inset
        {289, 289, "A", 189, 189}, // last pixel of the hit rectangle
        {290, 150, "", 0, 0},      // the right inset
        {150, 150, "A1", 0, 0},    // the child takes the point first
        {300, 300, "", 0, 0},      // right and bottom edges are out
        {405, 5, "", 0, 0},        // a widget refusing the mouse is not returned
        {415, 15, "N1", 5, 5},     // but its children are
        {20, 420, "Q", 20, 20},    // P lets the point through to Q
        {650, 50, "", 0, 0},       // a disabled widget hides what lies beneath
    };
    for (const HitCase& c : cases) {
        int lx = -1, ly = -1;
        Widget* w = manager.GetWidgetAt(c.x, c.y, &lx, &ly);
        const std::string got = w ? static_cast<Probe*>(w)->name : "";
        EXPECT_EQ(got, c.name) << c.x << "," << c.y;
        if (w != nullptr) {
            EXPECT_EQ(lx, c.localX) << c.x << "," << c.y;
            EXPECT_EQ(ly, c.localY) << c.x << "," << c.y;
        }
    }
    // The raw hit test does return the disabled widget.
    bool found = false;
    EXPECT_EQ(manager.FindWidgetAt(650, 50, manager.EffectiveFlags(), &found), xw);
    EXPECT_TRUE(found);
    EXPECT_EQ(manager.FindWidgetAt(5, 5, manager.EffectiveFlags(), &found), nullptr);
    EXPECT_FALSE(found);
    // A modifier that removes the mouse hides a subtree.
    a->flagsMod = WidgetFlagsMod{0, FlagAllowMouse};
    EXPECT_EQ(manager.GetWidgetAt(150, 150, nullptr, nullptr), nullptr);
}

TEST_F(WidgetTreeTest, OrderTestWalksDepthFirst) {
    Probe* a = Make("A", 0, 0, 1, 1);
    Probe* a1 = Make("A1", 0, 0, 1, 1, a);
    Probe* b = Make("B", 0, 0, 1, 1);
    Probe stranger("S", nullptr);
    EXPECT_TRUE(manager.IsBelow(a, a1));
    EXPECT_TRUE(manager.IsBelow(a1, b));
    EXPECT_FALSE(manager.IsBelow(b, a1));
    EXPECT_TRUE(manager.IsBelow(a, &stranger));
    EXPECT_FALSE(manager.IsBelow(&stranger, &stranger));
    EXPECT_EQ(b->GetAbsPos(), (WidgetPos{0, 0}));
    a1->Move(3, 4);
    a->Move(10, 20);
    EXPECT_EQ(a1->GetAbsPos(), (WidgetPos{13, 24}));
}

TEST_F(WidgetTreeTest, RemovingAllWidgetsCanDeleteTheWholeSubtree) {
    int destroyed = 0;
    struct Counted : Probe {
        int* counter;
        Counted(const std::string& n, int* c) : Probe(n, nullptr), counter(c) {}
        ~Counted() override { ++*counter; }
    };
    auto* top = new Counted("T", &destroyed);
    auto* inner = new Counted("I", &destroyed);
    inner->AddWidget(new Counted("D", &destroyed));
    top->AddWidget(inner);
    manager.AddWidget(top);
    manager.SetFocus(inner);
    manager.RemoveAllWidgets(true, true);
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(manager.children.empty());
    EXPECT_EQ(manager.focusWidget, nullptr);
}

TEST_F(WidgetTreeTest, APopupGoesWhenAPressLandsOutsideIt) {
    Probe* popup = Make("P", 100, 100, 50, 50);
    manager.popupWidget = popup;
    manager.MouseDown(120, 120, 1);
    manager.MouseUp(120, 120, 1);
    EXPECT_TRUE(manager.HasWidget(popup));
    manager.MouseDown(10, 10, 1);
    EXPECT_FALSE(manager.HasWidget(popup));
    EXPECT_EQ(manager.popupWidget, nullptr);
    manager.MouseUp(10, 10, 1);
}

TEST(WidgetBasics, ColoursDigitsAndRectangles) {
    Widget w;
    const int triples[6][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
    w.SetColors(triples, 6);
    EXPECT_EQ(w.GetColor(1), Color(4, 5, 6, 255));
    EXPECT_EQ(w.GetColor(7, Color(9, 9, 9, 9)), Color(9, 9, 9, 9));
    EXPECT_EQ(w.GetColor(7), Color(0, 0, 0, 255));
    w.SetColor(7, Color(10, 20, 30, 40));
    ASSERT_EQ(w.colors.size(), 8u);
    EXPECT_EQ(w.colors[6], Color(0, 0, 0, 255));
    EXPECT_EQ(w.GetColor(7), Color(10, 20, 30, 40));
    const int quads[1][4] = {{5, 6, 7, 8}};
    w.SetColors(quads, 1);
    EXPECT_EQ(w.colors, (std::vector<Color>{Color(5, 6, 7, 8)}));

    for (auto [n, digits] : {std::pair{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {2147483647, 10}})
        EXPECT_EQ(w.GetNumDigits(n), digits) << n;

    Widget other;
    w.Resize(0, 0, 10, 10);
    other.Resize(10, 0, 5, 5);
    EXPECT_FALSE(w.Intersects(&other));
    other.Move(9, 9);
    EXPECT_TRUE(w.Intersects(&other));
    EXPECT_TRUE(w.Contains(0, 0));
    EXPECT_FALSE(w.Contains(10, 5));
    EXPECT_EQ(Rect(0, 0, 10, 10).Intersection(Rect(10, 0, 5, 5)), Rect(10, 0, 0, 5));

    // Signed click counts to buttons.
    struct ClickCase {
        int count, button, clicks;
    };
    for (const ClickCase& c : {ClickCase{1, 0, 1}, {2, 0, 2}, {-1, 1, 1}, {-2, 1, 2}, {3, 2, 1}}) {
        int button = -1, clicks = -1;
        Widget::SplitClickCount(c.count, &button, &clicks);
        EXPECT_EQ(button, c.button) << c.count;
        EXPECT_EQ(clicks, c.clicks) << c.count;
    }
}

} // namespace
