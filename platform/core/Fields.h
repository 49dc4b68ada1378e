// A component's members declared once, as a list of names and pointers to
// members. The list writes the component's scene-dump entries and gives the
// name by which an unset reference is reported, so a new member is one line
// in its component's list plus its wiring in the scene.
//
//     static constexpr auto Fields() {
//         return std::tuple{PT_FIELD(AtomChanger, CurrentAtomID),
//                           PT_FIELD(AtomChanger, MAudioPlayer)};
//     }
//     void Describe(nlohmann::json& out) const override { pt::WriteFields(*this, out); }
//     ... pt::Use(*this, &AtomChanger::MAudioPlayer).Pause();
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/core/Describe.h"
#include "platform/core/Math.h"

namespace pt {

template <typename C, typename T>
struct Field {
    const char* name;
    T C::*member;
    // Spelled out so the class and member types are deduced from it also by
    // compilers without deduction for aggregates (the browser build's clang 14).
    constexpr Field(const char* fieldName, T C::*fieldMember)
        : name(fieldName), member(fieldMember) {}
};
// Spelled out for compilers without deduction for aggregates (clang before
// 17, which builds the fuzz programs).
template <typename C, typename T>
Field(const char*, T C::*) -> Field<C, T>;

// The field of `member` of class `Class`, named as it is spelled.
#define PT_FIELD(Class, member) \
    ::pt::Field {               \
#member, &Class::member \
    }

// How a member reads in the dump: a reference as its object's path (null
// when unset), a list of references as their paths, a picture by its name,
// an event by what its listeners call, a colour as four floats, anything
// else as JSON makes it.
template <typename T>
nlohmann::json FieldJson(const T& value) {
    if constexpr (std::is_pointer_v<T>) {
        return RefJson(value);
    } else if constexpr (requires { value.Labels(); }) {
        return EventJson(value);
    } else if constexpr (std::is_same_v<T, Color>) {
        return nlohmann::json::array({value.r, value.g, value.b, value.a});
    } else if constexpr (requires { value->name; }) {
        return value ? nlohmann::json(value->name) : nlohmann::json(nullptr);
    } else if constexpr (requires {
                             value.begin();
                             FieldJson(*value.begin());
                         } &&
                         !std::is_convertible_v<T, std::string>) {
        auto arr = nlohmann::json::array();
        for (const auto& v : value) arr.push_back(FieldJson(v));
        return arr;
    } else {
        return nlohmann::json(value);
    }
}

// Writes every field of `self`'s list into `out`.
template <typename C>
void WriteFields(const C& self, nlohmann::json& out) {
    std::apply([&](const auto&... f) { ((out[f.name] = FieldJson(self.*(f.member))), ...); },
               C::Fields());
}

// The name under which `C`'s list holds `member`; null when it holds none.
template <typename C, typename T>
constexpr const char* FieldName(T C::*member) {
    const char* name = nullptr;
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    if constexpr (std::is_same_v<decltype(f.member), T C::*>)
                        if (!name && f.member == member) name = f.name;
                }(),
                ...);
        },
        C::Fields());
    return name;
}

// Dereferences a reference member that the scene was meant to set; an unset
// one is an error naming the member as the field list does.
template <typename C, typename T>
T& Use(const C& self, T* C::*member) {
    const char* name = FieldName(member);
    return Ref(self.*member, name ? name : "a member outside the field list");
}

}  // namespace pt
