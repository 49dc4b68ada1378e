// A component's field list: the dump entries it writes and the names its
// unset references are reported by.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace pt {
namespace {

// A component lists its members in Fields(), and that list serves two ends: WriteFields turns it
// into JSON for the dump, and FieldName finds a member's name from its member pointer. Use follows
// a reference through such a pointer and throws MissingObject with the listed name when it is
// null. The tests try both on one component whose members range from plain values to object
// references and events.
struct Picture {
    std::string name;
};

class Holder : public Component {
    PT_COMPONENT(Holder)
  public:
    int count = 3;
    std::string label = "x";
    Object* target = nullptr;
    Holder* peer = nullptr;
    std::vector<Object*> targets;
    std::vector<std::shared_ptr<Picture>> pictures;
    Color tint{1, 0.5f, 0, 1};
    Event<> clicked;
    // Not in Fields(), so the dump omits it and FieldName returns null for it.
    Object* unlisted = nullptr;

    // Static, so a name can be looked up from a member pointer without an instance.
    static constexpr auto Fields() {
        return std::tuple{PT_FIELD(Holder, count),   PT_FIELD(Holder, label),
                          PT_FIELD(Holder, target),  PT_FIELD(Holder, peer),
                          PT_FIELD(Holder, targets), PT_FIELD(Holder, pictures),
                          PT_FIELD(Holder, tint),    PT_FIELD(Holder, clicked)};
    }
    void Describe(nlohmann::json& out) const override { WriteFields(*this, out); }
};

TEST(Fields, WriteEachMemberUnderItsOwnNameAsTheDumpReadsIt) {
    Scene scene{"Fixture"};
    Object* a = scene.CreateObject("A");
    Object* b = a->AddChild("B");
    auto* holder = b->AddComponent<Holder>();
    holder->target = a;
    // The null in the middle must keep its place in the dump: "A", null, "A/B".
    holder->targets = {a, nullptr, b};
    holder->pictures = {std::make_shared<Picture>(Picture{"P1"}), nullptr};
    holder->clicked.Add("Holder.Clicked", [] {});

    nlohmann::json out;
    holder->Describe(out);
    // The whole object is compared, so an extra key would fail too. The tint values are exact in
    // binary, so no tolerance is needed.
    const nlohmann::json expected = {
        {"count", 3},
        {"label", "x"},
        {"target", "A"},
        {"peer", nullptr},
        {"targets", {"A", nullptr, "A/B"}},
        {"pictures", {"P1", nullptr}},
        {"tint", {1.0f, 0.5f, 0.0f, 1.0f}},
        {"clicked", {"Holder.Clicked"}},
    };
    EXPECT_EQ(out, expected) << out.dump();
}

TEST(Fields, AnUnsetReferenceIsReportedByItsListedName) {
    Holder holder;
    EXPECT_STREQ(FieldName(&Holder::peer), "peer");
    EXPECT_STREQ(FieldName(&Holder::target), "target");
    EXPECT_EQ(FieldName(&Holder::unlisted), nullptr);
    try {
        Use(holder, &Holder::peer);
        // Reached only if Use returns instead of throwing.
        ADD_FAILURE() << "an unset reference must throw";
    } catch (const MissingObject& e) {
        EXPECT_EQ(std::string(e.what()), "reference not set: peer");
    }
    Holder other;
    holder.peer = &other;
    // Comparing addresses shows that Use returns the referenced component itself, not a copy.
    EXPECT_EQ(&Use(holder, &Holder::peer), &other);
}

}  // namespace
}  // namespace pt
