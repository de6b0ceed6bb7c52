#include "dremal/framework/member_table.h"

namespace dremal {

uint32_t ValueTraits<uint32_t>::From(const Variant& v) {
  // A colour is a 32-bit pattern: negative int32 values name system colours, and doubles up to
  // 0xFFFFFFFF are accepted as the unsigned value.
  if (v.type() == Variant::Type::kDouble || v.type() == Variant::Type::kSingle) {
    const double d = RoundHalfEven(v.ToDouble());
    if (d >= 0 && d <= 4294967295.0) return static_cast<uint32_t>(d);
  }
  return static_cast<uint32_t>(v.ToInt32());
}

MemberTable::MemberTable(std::u16string class_name, std::vector<MemberInfo> members,
                         std::vector<EventInfo> events)
    : class_name_(std::move(class_name)), members_(std::move(members)), events_(std::move(events)) {
  for (size_t i = 0; i < members_.size(); ++i) index_.emplace(members_[i].name, i);
}

const MemberInfo* MemberTable::Find(std::u16string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &members_[it->second];
}

const EventInfo* MemberTable::FindEvent(int32_t dispid) const {
  for (const auto& e : events_) {
    if (e.dispid == dispid) return &e;
  }
  return nullptr;
}

const EventInfo* MemberTable::FindEvent(std::u16string_view name) const {
  for (const auto& e : events_) {
    if (EqualsIgnoreCase(e.name, name)) return &e;
  }
  return nullptr;
}

std::pair<Object*, const MemberInfo*> ResolveMember(Object& obj, std::u16string_view name) {
  Object* o = &obj;
  while (o != nullptr) {
    if (const MemberInfo* m = o->Members().Find(name)) return {o, m};
    o = o->Delegate();
  }
  return {nullptr, nullptr};
}

namespace {

std::pair<Object*, const MemberInfo*> Require(Object& obj, std::u16string_view name) {
  auto r = ResolveMember(obj, name);
  if (r.second == nullptr) throw Error::Standard(kErrNoSuchMember);
  return r;
}

}  // namespace

Variant GetMember(Object& obj, std::u16string_view name, std::span<Variant> args) {
  auto [o, m] = Require(obj, name);
  if (!m->get) throw Error::Standard(kErrNoSuchMember);
  if (m->kind == MemberKind::kMethod && m->type == ValueType::kVoid) {
    throw Error::Standard(kErrNoSuchMember);
  }
  return m->get(*o, args);
}

void LetMember(Object& obj, std::u16string_view name, std::span<Variant> args,
               const Variant& value) {
  auto [o, m] = Require(obj, name);
  if (m->kind != MemberKind::kProperty) throw Error::Standard(kErrNoSuchMember);
  if (!m->let) throw Error::Standard(kErrReadOnly);
  std::vector<Variant> all(args.begin(), args.end());
  all.push_back(value);
  m->let(*o, all);
}

void SetMember(Object& obj, std::u16string_view name, std::span<Variant> args,
               const Variant& value) {
  auto [o, m] = Require(obj, name);
  if (m->kind != MemberKind::kProperty) throw Error::Standard(kErrNoSuchMember);
  if (!m->set) {
    if (!m->let) throw Error::Standard(kErrReadOnly);
    throw Error::Standard(kErrWrongArguments);
  }
  std::vector<Variant> all(args.begin(), args.end());
  all.push_back(value);
  m->set(*o, all);
}

Variant CallMember(Object& obj, std::u16string_view name, std::span<Variant> args) {
  auto [o, m] = Require(obj, name);
  if (m->kind == MemberKind::kProperty) {
    if (!m->get) throw Error::Standard(kErrNoSuchMember);
    return m->get(*o, args);
  }
  return m->get(*o, args);
}

std::pair<Object*, const MemberInfo*> MemberByName::Resolve(Object& obj) {
  for (Object* o = &obj; o != nullptr; o = o->Delegate()) {
    const MemberTable* table = &o->Members();
    const MemberInfo* info = nullptr;
    bool known = false;
    for (const auto& [t, i] : seen_) {
      if (t == table) {
        info = i;
        known = true;
        break;
      }
    }
    if (!known) {
      info = table->Find(name_);
      seen_.emplace_back(table, info);
    }
    if (info != nullptr) return {o, info};
  }
  return {nullptr, nullptr};
}

Variant MemberByName::Get(Object& obj) {
  auto [o, m] = Resolve(obj);
  if (m == nullptr || !m->get || (m->kind == MemberKind::kMethod && m->type == ValueType::kVoid)) {
    throw Error::Standard(kErrNoSuchMember);
  }
  return m->get(*o, {});
}

void MemberByName::Let(Object& obj, const Variant& value) {
  auto [o, m] = Resolve(obj);
  if (m == nullptr || m->kind != MemberKind::kProperty) throw Error::Standard(kErrNoSuchMember);
  if (!m->let) throw Error::Standard(kErrReadOnly);
  Variant arg = value;
  m->let(*o, std::span<Variant>(&arg, 1));
}

}  // namespace dremal
