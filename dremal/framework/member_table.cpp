#include "dremal/framework/member_table.h"

#include <algorithm>

namespace dremal {

uint32_t ValueTraits<uint32_t>::From(const Variant& v) {
  // A colour is a 32-bit pattern: negative int32 values name system colours, and doubles up to
  // 0xFFFFFFFF are accepted as the unsigned value.
  if (v.type() == Variant::Type::kDouble || v.type() == Variant::Type::kSingle) {
    const double d = RoundHalfEven(v.ToDouble());
    // 4294967295.0 becomes 0xFFFFFFFF here, though it exceeds the int32 range; negative, larger
    // and NaN values fall through to ToInt32.
    if (d >= 0 && d <= 4294967295.0) return static_cast<uint32_t>(d);
  }
  return static_cast<uint32_t>(v.ToInt32());
}

MemberTable::MemberTable(std::u16string class_name, std::vector<MemberInfo> members,
                         std::vector<EventInfo> events)
    : class_name_(std::move(class_name)), members_(std::move(members)), events_(std::move(events)) {
  // The index stores positions, not pointers, so it stays valid when the table is copied or moved.
  // emplace keeps the first entry when two names differ only in case.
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
    // The nearest table wins: a member of the outer object hides one of the same name in its
    // delegate.
    if (const MemberInfo* m = o->Members().Find(name)) return {o, m};
    o = o->Delegate();
  }
  return {nullptr, nullptr};
}

std::u16string MemberPlace(const Object& obj, std::u16string_view member) {
  std::u16string place = obj.ObjectName();
  if (place.empty()) place = obj.Members().class_name();
  if (!member.empty()) {
    place += u'.';
    place += member;
  }
  return place;
}

namespace {

// Runs one access to `member` of `obj`: an error that names no place yet is named after them,
// the member as its table spells it when it has one.
template <class F>
decltype(auto) Named(Object& obj, std::u16string_view member, F&& access) {
  try {
    return access();
  } catch (Error& e) {
    if (e.where().empty()) {
      const MemberInfo* m = ResolveMember(obj, member).second;
      e.SetWhere(MemberPlace(obj, m != nullptr ? std::u16string_view(m->name) : member));
    }
    throw;
  }
}

std::pair<Object*, const MemberInfo*> Require(Object& obj, std::u16string_view name) {
  auto r = ResolveMember(obj, name);
  if (r.second == nullptr) throw Error::Standard(kErrNoSuchMember);
  return r;
}

// Error 438 unless `m` is a property get or a method with a result.
void RequireValue(const MemberInfo* m) {
  if (m == nullptr || !m->get || (m->kind == MemberKind::kMethod && m->type == ValueType::kVoid)) {
    throw Error::Standard(kErrNoSuchMember);
  }
}

// Error 438 unless `m` is a property, Error 383 when it is read-only, Error 450 when it is
// assigned by reference only (a font: Set, not Let).
void RequireLet(const MemberInfo* m) {
  if (m == nullptr || m->kind != MemberKind::kProperty) throw Error::Standard(kErrNoSuchMember);
  if (!m->let) throw Error::Standard(m->set ? kErrWrongArguments : kErrReadOnly);
}

}  // namespace

Variant GetMember(Object& obj, std::u16string_view name, std::span<Variant> args) {
  return Named(obj, name, [&] {
    auto [o, m] = Require(obj, name);
    RequireValue(m);
    return m->get(*o, args);
  });
}

void LetMember(Object& obj, std::u16string_view name, std::span<Variant> args,
               const Variant& value) {
  Named(obj, name, [&] {
    auto [o, m] = Require(obj, name);
    RequireLet(m);
    std::vector<Variant> all(args.begin(), args.end());
    all.push_back(value);
    m->let(*o, all);
  });
}

void SetMember(Object& obj, std::u16string_view name, std::span<Variant> args,
               const Variant& value) {
  Named(obj, name, [&] {
    auto [o, m] = Require(obj, name);
    if (m->kind != MemberKind::kProperty) throw Error::Standard(kErrNoSuchMember);
    if (!m->set) {
      if (!m->let) throw Error::Standard(kErrReadOnly);
      throw Error::Standard(kErrWrongArguments);
    }
    std::vector<Variant> all(args.begin(), args.end());
    all.push_back(value);
    m->set(*o, all);
  });
}

Variant CallMember(Object& obj, std::u16string_view name, std::span<Variant> args) {
  return Named(obj, name, [&] {
    auto [o, m] = Require(obj, name);
    if (m->kind == MemberKind::kProperty && !m->get) throw Error::Standard(kErrNoSuchMember);
    return m->get(*o, args);
  });
}

// --- walks over many objects ----------------------------------------------------------------

namespace {

// Named for a MemberRef: after its holder and member; an empty one knows neither.
template <class F>
decltype(auto) Named(const MemberRef& ref, F&& access) {
  if (ref.holder == nullptr || ref.info == nullptr) return access();
  return Named(*ref.holder, ref.info->name, std::forward<F>(access));
}

}  // namespace

bool MemberRef::CanGet() const {
  return info != nullptr && info->get &&
         !(info->kind == MemberKind::kMethod && info->type == ValueType::kVoid);
}

Variant MemberRef::Get() const {
  return Named(*this, [&] {
    RequireValue(info);
    return info->get(*holder, {});
  });
}

std::u16string MemberRef::GetText() const {
  return Named(*this, [&] {
    RequireValue(info);
    if (info->get_text) return info->get_text(*holder);
    return info->get(*holder, {}).ToText();
  });
}

std::u16string_view MemberRef::GetTextView(std::u16string& buffer) const {
  return Named(*this, [&]() -> std::u16string_view {
    RequireValue(info);
    if (info->get_view) return info->get_view(*holder);
    buffer = GetText();
    return buffer;
  });
}

void MemberRef::LetText(std::u16string&& text) const {
  Named(*this, [&] {
    RequireLet(info);
    if (info->let_text) {
      info->let_text(*holder, std::move(text));
    } else {
      Let(Variant::Text(std::move(text)));
    }
  });
}

// The explicit copy selects the rvalue overload, which may empty its argument, and leaves the
// caller's value intact.
void MemberRef::Let(const Variant& value) const { Let(Variant(value)); }

void MemberRef::Let(Variant&& value) const {
  Named(*this, [&] {
    RequireLet(info);
    if (info->let_move) {
      info->let_move(*holder, std::move(value));
    } else {
      info->let(*holder, std::span<Variant>(&value, 1));
    }
  });
}

namespace internal {

MemberCache::MemberCache(std::vector<std::u16string> names) : names_(std::move(names)) {}

void MemberCache::Resolve(Object& obj, std::span<MemberRef> out) {
  if (ResolveAsLast(obj, out)) return;
  std::fill(out.begin(), out.end(), MemberRef{});
  size_t missing = out.size();
  size_t depth = 0;
  // A name is the first object's in the chain that has it, as in ResolveMember.
  for (Object* o = &obj; o != nullptr && missing > 0; o = o->Delegate(), ++depth) {
    const MemberInfo* const* infos = Lookup(o->Members(), depth);
    for (size_t i = 0; i < out.size(); ++i) {
      if (!out[i] && infos[i] != nullptr) {
        out[i] = MemberRef{o, infos[i]};
        --missing;
      }
    }
  }
  RememberChain(obj, out);
}

bool MemberCache::ResolveAsLast(Object& obj, std::span<MemberRef> out) const {
  const size_t depths = last_chain_.size();
  if (depths == 0 || depths > kPlanDepths) return false;
  Object* holders[kPlanDepths];
  Object* o = &obj;
  for (size_t d = 0; d < depths; ++d) {
    if (o == nullptr || &o->Members() != last_chain_[d]) return false;
    holders[d] = o;
    if (d + 1 < depths || last_chain_complete_) o = o->Delegate();
  }
  // A chain that ended may not go on in this object: a name missing there could be here.
  if (last_chain_complete_ && o != nullptr) return false;
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = last_depth_[i] == kNotFound ? MemberRef{}
                                         : MemberRef{holders[last_depth_[i]], last_info_[i]};
  }
  return true;
}

// Remembers the chain `obj` was resolved along: as deep as the deepest name found, or the
// whole chain when a name was not found.
void MemberCache::RememberChain(Object& obj, std::span<const MemberRef> out) {
  last_chain_.clear();
  last_depth_.assign(out.size(), kNotFound);
  last_info_.assign(out.size(), nullptr);
  const bool all_found =
      std::all_of(out.begin(), out.end(), [](const MemberRef& r) { return bool(r); });
  size_t found = 0;
  uint8_t depth = 0;
  for (Object* o = &obj; o != nullptr; o = o->Delegate(), ++depth) {
    if (all_found && found == out.size()) break;
    if (depth >= kPlanDepths) {
      last_chain_.clear();  // too deep to remember: resolved the long way each time
      return;
    }
    last_chain_.push_back(&o->Members());
    for (size_t i = 0; i < out.size(); ++i) {
      if (out[i].holder == o && last_depth_[i] == kNotFound) {
        last_depth_[i] = depth;
        last_info_[i] = out[i].info;
        ++found;
      }
    }
  }
  last_chain_complete_ = !all_found;
}

const MemberInfo* const* MemberCache::Lookup(const MemberTable& table, size_t depth) {
  size_t& hint = hints_[std::min(depth, kHintDepths - 1)];
  // The size test comes first because hints start at 0 while `tables_` is still empty. When
  // objects of one class follow each other, the hint matches and the search below is skipped.
  if (hint >= tables_.size() || tables_[hint] != &table) {
    const auto seen = std::find(tables_.begin(), tables_.end(), &table);
    // For a new table this equals `tables_.size()`, exactly the position that push_back fills
    // next.
    hint = static_cast<size_t>(seen - tables_.begin());
    if (seen == tables_.end()) {
      tables_.push_back(&table);
      // Absent names are stored as nullptr too, so every table takes the same number of entries
      // and a miss is not looked up again.
      for (const auto& name : names_) infos_.push_back(table.Find(name));
    }
  }
  // With 2 names, the table at position 3 has its entries at 6 and 7. Adding a table can
  // reallocate `infos_`, which invalidates pointers returned earlier.
  return infos_.data() + hint * names_.size();
}

}  // namespace internal

MemberRef MemberByName::Find(Object& obj) {
  MemberRef found;
  // The holder is worked out anew for each object, since only the per-table lookups are cached; a
  // missing member leaves the reference empty, and the error comes when it is used.
  cache_.Resolve(obj, std::span<MemberRef>(&found, 1));
  return found;
}

std::pair<Object*, const MemberInfo*> MemberByName::Resolve(Object& obj) {
  const MemberRef found = Find(obj);
  return {found.holder, found.info};
}

Variant MemberByName::Get(Object& obj) {
  return Named(obj, name(), [&] { return Find(obj).Get(); });
}

std::u16string MemberByName::GetText(Object& obj) {
  return Named(obj, name(), [&] { return Find(obj).GetText(); });
}

void MemberByName::Let(Object& obj, const Variant& value) {
  Named(obj, name(), [&] { Find(obj).Let(value); });
}

void MemberByName::Let(Object& obj, Variant&& value) {
  Named(obj, name(), [&] { Find(obj).Let(std::move(value)); });
}

}  // namespace dremal
