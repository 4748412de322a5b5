/*
 * Exposes the host application's menu state and document as automation objects. Application
 * answers activedocument, menugroups, menubar and caption through a static member table. The
 * helper objects are built fresh on each property read and hold shared pointers to the application
 * and, for group objects, to one loaded group. A load goes from MenuGroupsObject to
 * Application::LoadMenuGroup, which stores the group in groups_; insertmenuinmenubar on that
 * group's menus object goes to InsertMenuInMenuBar, which edits menuBar_. Application must be
 * owned by a shared_ptr, because menugroups and menubar call shared_from_this.
 */
#include "drawing/application.h"

namespace tabulo::drawing {
namespace {

using automation::CallKind;
using automation::Error;
using automation::ExpectArgs;
using automation::MemberTable;
using automation::ObjectPtr;
using automation::PutValue;
using automation::Variant;

// The host's menu bar as it starts, before any partial menu is added.
const std::vector<std::string> kStandardMenuBar = {"File",   "Edit",   "View", "Insert",
                                                   "Format", "Tools",  "Draw", "Dimension",
                                                   "Modify", "Window", "Help"};

// One loaded group's menus: count is the number of menu names the partial menu declares, and
// insertmenuinmenubar(name, position) copies one of them into the application's menu bar.
class MenusObject : public automation::Object {
 public:
  MenusObject(std::shared_ptr<Application> app, std::shared_ptr<Application::MenuGroup> group)
      : app_(std::move(app)), group_(std::move(group)) {}

  Variant invoke(std::string_view member, CallKind kind, std::span<Variant> args) override {
    // Built once, on the first call, and shared by every MenusObject; the lambdas reach
    // per-instance state only through the object passed in.
    static const MemberTable<MenusObject> members = [] {
      MemberTable<MenusObject> t;
      t.addReadOnly("count", [](MenusObject& s) {
        return Variant(static_cast<std::int32_t>(s.group_->menu.menus.size()));
      });
      t.add("insertmenuinmenubar", [](MenusObject& s, CallKind, std::span<Variant> args) {
        // Exactly two arguments, the menu name and a 0-based position; InsertMenuInMenuBar clamps
        // a position that is out of range.
        ExpectArgs("insertmenuinmenubar", args, 2, 2);
        s.app_->InsertMenuInMenuBar(*s.group_, args[0].toString(), args[1].toInt32());
        return Variant();
      });
      return t;
    }();
    return members.invoke(*this, "PopupMenus", member, kind, args);
  }

 private:
  std::shared_ptr<Application> app_;
  std::shared_ptr<Application::MenuGroup> group_;
};

// A loaded group: name is the partial menu's group name, and menus wraps the same shared group, so
// inserts made through it act on the group stored in the application.
class MenuGroupObject : public automation::Object {
 public:
  MenuGroupObject(std::shared_ptr<Application> app, std::shared_ptr<Application::MenuGroup> group)
      : app_(std::move(app)), group_(std::move(group)) {}

  Variant invoke(std::string_view member, CallKind kind, std::span<Variant> args) override {
    static const MemberTable<MenuGroupObject> members = [] {
      MemberTable<MenuGroupObject> t;
      t.addReadOnly("name", [](MenuGroupObject& s) { return Variant(s.group_->menu.group); });
      t.addReadOnly("menus", [](MenuGroupObject& s) {
        return Variant(ObjectPtr(std::make_shared<MenusObject>(s.app_, s.group_)));
      });
      return t;
    }();
    return members.invoke(*this, "MenuGroup", member, kind, args);
  }

 private:
  std::shared_ptr<Application> app_;
  std::shared_ptr<Application::MenuGroup> group_;
};

// count reads the application's group list at call time, so it includes groups loaded through any
// wrapper.
class MenuGroupsObject : public automation::Object {
 public:
  explicit MenuGroupsObject(std::shared_ptr<Application> app) : app_(std::move(app)) {}

  Variant invoke(std::string_view member, CallKind kind, std::span<Variant> args) override {
    static const MemberTable<MenuGroupsObject> members = [] {
      MemberTable<MenuGroupsObject> t;
      t.addReadOnly("count", [](MenuGroupsObject& s) {
        return Variant(static_cast<std::int32_t>(s.app_->menuGroups().size()));
      });
      t.add("load", [](MenuGroupsObject& s, CallKind, std::span<Variant> args) {
        // One or two arguments are accepted, but only the first, the file path, is used.
        ExpectArgs("load", args, 1, 2);
        auto group = s.app_->LoadMenuGroup(args[0].toString());
        // The group object wraps the pointer that groups_ also holds, not a copy.
        return Variant(ObjectPtr(std::make_shared<MenuGroupObject>(s.app_, group)));
      });
      return t;
    }();
    return members.invoke(*this, "MenuGroups", member, kind, args);
  }

 private:
  std::shared_ptr<Application> app_;
};

// Only count is offered; it reads menuBar_ at call time, so it reflects every insert made so far.
class MenuBarObject : public automation::Object {
 public:
  explicit MenuBarObject(std::shared_ptr<Application> app) : app_(std::move(app)) {}

  Variant invoke(std::string_view member, CallKind kind, std::span<Variant> args) override {
    static const MemberTable<MenuBarObject> members = [] {
      MemberTable<MenuBarObject> t;
      t.addReadOnly("count", [](MenuBarObject& s) {
        return Variant(static_cast<std::int32_t>(s.app_->menuBar().size()));
      });
      return t;
    }();
    return members.invoke(*this, "MenuBar", member, kind, args);
  }

 private:
  std::shared_ptr<Application> app_;
};

}  // namespace

// The drawing is wrapped once, so every activedocument read returns the same DocumentObject; the
// bar starts as a copy of the standard names.
Application::Application(std::shared_ptr<Drawing> drawing)
    : document_(std::make_shared<DocumentObject>(std::move(drawing))), menuBar_(kStandardMenuBar) {}

// The file is read before the duplicate check, so an unreadable file throws first. Groups are
// compared by name, case-insensitively, and not by path: a second file declaring group "extra"
// fails against a loaded "Extra", and the message names the first file.
std::shared_ptr<Application::MenuGroup> Application::LoadMenuGroup(
    const std::filesystem::path& file) {
  PartialMenu menu = ReadPartialMenu(file);
  for (const auto& group : groups_)
    if (EqualsIgnoreCase(group->menu.group, menu.group))
      throw Error("Error loading menu group: the menu group \"" + menu.group +
                  "\" is loaded already (from " + group->file.string() + ").");
  auto group = std::make_shared<MenuGroup>(MenuGroup{std::move(menu), file});
  groups_.push_back(group);
  return group;
}

void Application::InsertMenuInMenuBar(const MenuGroup& group, std::string_view menu,
                                      std::int32_t position) {
  // No break, so if several names match case-insensitively the last one wins; the bar gets the
  // group's spelling, not the caller's.
  const std::string* found = nullptr;
  for (const std::string& name : group.menu.menus)
    if (EqualsIgnoreCase(name, menu)) found = &name;
  if (!found)
    throw Error("Invalid input: the menu group \"" + group.menu.group + "\" has no menu named \"" +
                std::string(menu) + "\".");
  // Clamped to 0..size: with 11 names, position 20 gives 11 (append) and -3 gives 0 (front). A
  // menu already in the bar is inserted again.
  std::size_t at = position < 0 ? 0 : std::min<std::size_t>(position, menuBar_.size());
  menuBar_.insert(menuBar_.begin() + static_cast<std::ptrdiff_t>(at), *found);
}

Variant Application::invoke(std::string_view member, CallKind kind, std::span<Variant> args) {
  static const MemberTable<Application> members = [] {
    MemberTable<Application> t;
    t.addReadOnly("activedocument", [](Application& s) { return Variant(ObjectPtr(s.document_)); });
    t.addReadOnly("menugroups", [](Application& s) {
      // Needs a shared owner for shared_from_this; MakeApplication provides one.
      return Variant(ObjectPtr(std::make_shared<MenuGroupsObject>(s.shared_from_this())));
    });
    t.addReadOnly("menubar", [](Application& s) {
      return Variant(ObjectPtr(std::make_shared<MenuBarObject>(s.shared_from_this())));
    });
    t.add("caption", [](Application& s, CallKind kind, std::span<Variant> args) {
      // A put stores the assigned value's text; a get takes no arguments and returns the stored
      // caption.
      if (kind == CallKind::Put) {
        s.caption_ = PutValue("caption", args).toString();
        return Variant();
      }
      ExpectArgs("caption", args, 0, 0);
      return Variant(s.caption_);
    });
    return t;
  }();
  return members.invoke(*this, "Application", member, kind, args);
}

std::shared_ptr<Application> MakeApplication(std::shared_ptr<Drawing> drawing) {
  // A null drawing is replaced by a new one parsed from the template.
  if (!drawing) drawing = Drawing::New();
  return std::make_shared<Application>(std::move(drawing));
}

}  // namespace tabulo::drawing
