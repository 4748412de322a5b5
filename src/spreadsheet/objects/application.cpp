/*
 * Implements the Application object of the automation model with a member table. Each entry maps a
 * member name to a lambda that takes the Application, the call kind and the arguments. Members()
 * builds the table once, and invoke dispatches through it under the object name "Application". The
 * settings and workbooks live in the shared ApplicationState, so the workbook and collection
 * objects made on each call work on the same data as the Application.
 */
#include "spreadsheet/objects/application.h"

#include <stdexcept>

#include "automation/error.h"
#include "spreadsheet/objects/member_args.h"
#include "spreadsheet/objects/workbook_objects.h"

namespace tabulo::spreadsheet {

using automation::CallKind;
using automation::MemberTable;
using automation::ObjectPtr;
using automation::Variant;

namespace {

// A read-write Boolean setting of the application.
auto Setting(std::string_view name, bool ApplicationState::*field) {
  // A Get reads the field; any other kind writes the Boolean taken from the put arguments and
  // returns an empty Variant.
  return [name, field](Application& self, CallKind kind, std::span<Variant> args) -> Variant {
    if (kind == CallKind::Get) return Variant((*self.state()).*field);
    (*self.state()).*field = automation::PutValue(name, args).toBool();
    return Variant();
  };
}

const MemberTable<Application>& Members() {
  // Built on first use; the language makes this static initialisation run only once, even when
  // threads call it at the same time.
  static const MemberTable<Application> table = [] {
    MemberTable<Application> t;
    using Args = std::span<Variant>;
    t.add("workbooks", [](Application& self, CallKind kind, Args args) -> Variant {
      RefusePut("Workbooks", kind);
      WorkbooksObject workbooks(self.state());
      // With an index, as in workbooks(1), the call is forwarded to the collection's item member
      // with the same kind and arguments. A temporary collection over the shared state serves for
      // that call.
      if (Given(args, 0)) return workbooks.invoke("item", kind, args);
      return Variant(ObjectPtr(std::make_shared<WorkbooksObject>(self.state())));
    });
    t.add("activeworkbook", [](Application& self, CallKind kind, Args) {
      RefusePut("ActiveWorkbook", kind);
      const DocumentPtr& active = self.state()->active;
      // With no active workbook this returns an empty object rather than throwing, unlike
      // worksheets below.
      if (!active) return Variant(ObjectPtr());
      return Variant(ObjectPtr(std::make_shared<WorkbookObject>(self.state(), active)));
    });
    t.add("activesheet", [](Application& self, CallKind kind, Args) {
      RefusePut("ActiveSheet", kind);
      return Variant(ActiveSheetOf(self.state()->active));
    });
    auto sheets = [](Application& self, CallKind kind, Args args) -> Variant {
      RefusePut("Worksheets", kind);
      if (!self.state()->active)
        throw automation::Error("Worksheets: no workbook is open in the spreadsheet.");
      WorkbookObject workbook(self.state(), self.state()->active);
      return workbook.invoke("worksheets", kind, args);
    };
    // Worksheets and Sheets share one handler, so both reach the active workbook's worksheets.
    t.add("worksheets", sheets);
    t.add("sheets", sheets);
    t.add("DisplayAlerts", Setting("DisplayAlerts", &ApplicationState::displayAlerts));
    t.add("visible", Setting("Visible", &ApplicationState::visible));
    t.add("ScreenUpdating", Setting("ScreenUpdating", &ApplicationState::screenUpdating));
    t.add("quit", [](Application& self, CallKind, Args) {
      // Only counts the call; the workbooks stay open and later calls are answered as before.
      ++self.state()->quitCount;
      return Variant();
    });
    t.add("name", [](Application&, CallKind kind, Args) {
      RefusePut("Name", kind);
      // A fixed name; a put is refused.
      return Variant("Microsoft Excel");
    });
    return t;
  }();
  return table;
}

}  // namespace

Application::Application(WorkbookReader reader) : state_(std::make_shared<ApplicationState>()) {
  // An empty reader is allowed; opening a file then fails in ApplicationState::read.
  state_->reader = std::move(reader);
}

Application::Application(Workbook workbook, WorkbookReader reader)
    : Application(std::move(reader)) {
  addWorkbook(std::move(workbook));
}

Workbook& Application::addWorkbook(Workbook workbook, std::string name) {
  // With no name given, the workbook is numbered on "Book", so the first one on a fresh state is
  // "Book1".
  if (name.empty()) name = state_->nextName("Book");
  return state_->open(std::move(workbook), std::move(name))->model;
}

Workbook& Application::activeWorkbook() {
  if (!state_->active) throw std::logic_error("the spreadsheet application has no open workbook");
  state_->active->touch();  // the caller may change the model through the reference
  return state_->active->model;
}

Variant Application::invoke(std::string_view member, CallKind kind, std::span<Variant> args) {
  return Members().invoke(*this, "Application", member, kind, args);
}

}  // namespace tabulo::spreadsheet
