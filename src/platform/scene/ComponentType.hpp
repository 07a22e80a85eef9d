#pragma once

#include <cstdint>

namespace kolva {

/// A small integer naming a component class, handed out on first use.
using ComponentTypeId = std::uint32_t;

/// The next unused id. Internal to ComponentTypeOf.
ComponentTypeId NextComponentTypeId();

/// The id of component class T, the same for the whole run.
template <class T>
ComponentTypeId ComponentTypeOf() {
  static const ComponentTypeId id = NextComponentTypeId();
  return id;
}

}  // namespace kolva

/// Put in the public part of every component class, naming the class and its
/// direct base: GetComponent<T> finds a component of class T or of any class
/// derived from T with an integer compare per link of the chain, without RTTI.
#define KOLVA_COMPONENT(Type, Base)                      \
 public:                                                 \
  using SelfType = Type;                                 \
  static ::kolva::ComponentTypeId StaticTypeId() {       \
    return ::kolva::ComponentTypeOf<Type>();             \
  }                                                      \
  bool IsA(::kolva::ComponentTypeId id) const override { \
    return id == StaticTypeId() || Base::IsA(id);        \
  }                                                      \
  const char* GetTypeName() const override {             \
    return #Type;                                        \
  }
