// What the table's edges and cells say beside the element cells: the group
// numbers 1 to 18 along the top edge and the period numbers 1 to 7 along the
// left one (small, in a muted ink), and a mark on the cell of the element
// opened last, shown when the table comes back.
#pragma once

#include <tuple>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"

class AtomChanger;
class StartPtableApp;

namespace ptable {

// On an object with a CellOverlayLayout: makes the 25 numbers at start. A
// row of numbers gives way where the table leaves no room for it beside its
// cells (upright, the cells take the whole width).
class TableEdgeNumbers : public pt::Component {
    PT_COMPONENT(TableEdgeNumbers)
  public:
    pt::Object* table = nullptr;  // "UICanvas/Periodic table"
    pt::Color ink{0.62f, 0.67f, 0.78f, 1};
    float fontSize = 13;
    // The least room, as a share of a cell's width or height, a number needs.
    float leastRoom = 0.25f;
    void Start() override;
    // Every frame while the table shows: after the last layout, which numbers have room.
    void Update() override;
    void Describe(nlohmann::json& out) const override;

  private:
    std::vector<pt::Object*> groups_, periods_;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(TableEdgeNumbers, table), PT_FIELD(TableEdgeNumbers, ink),
                          PT_FIELD(TableEdgeNumbers, fontSize)};
    }
};

// A bar along the bottom of the last opened element's cell. An element has
// been opened when the table goes while the help panel does not come up: the
// help panel is the only other thing that hides the table.
class LastOpenedMark : public pt::Component {
    PT_COMPONENT(LastOpenedMark)
  public:
    pt::Object* table = nullptr;  // "UICanvas/Periodic table"
    AtomChanger* atomChanger = nullptr;
    StartPtableApp* app = nullptr;
    pt::Object* mark = nullptr;  // carries a CellSpan; hidden until the first opening
    pt::Object* bar = nullptr;   // the mark's visible part, inked for the cell's colour
    pt::Color darkInk{0.07f, 0.08f, 0.11f, 1};
    pt::Color lightInk{1, 1, 1, 1};

    void Start() override;
    // Every frame, on an object that stays shown: notices an opening.
    void Update() override;
    int LastOpened() const { return lastOpened_; }
    void Describe(nlohmann::json& out) const override;

  private:
    void MarkCell();
    int lastOpened_ = 0;  // atomic number; 0 before the first opening
    bool tableWasShown_ = false;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(LastOpenedMark, table), PT_FIELD(LastOpenedMark, atomChanger),
                          PT_FIELD(LastOpenedMark, app), PT_FIELD(LastOpenedMark, mark),
                          PT_FIELD(LastOpenedMark, bar)};
    }
};

// Shows its objects exactly while the table shows: what is laid over the
// table, or belongs to it, goes and comes back with it. Every frame, on an
// object that stays shown, after the handlers that show or hide the table.
class ShowWithTable : public pt::Component {
    PT_COMPONENT(ShowWithTable)
  public:
    pt::Object* table = nullptr;
    std::vector<pt::Object*> followers;
    void Update() override;
    void Describe(nlohmann::json& out) const override;

  public:
    // The members the scene dump shows and unset references are named by.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(ShowWithTable, table), PT_FIELD(ShowWithTable, followers)};
    }
};

}  // namespace ptable
