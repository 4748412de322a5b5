/*
 * Exercises InstallMenu and appname against fake drawing-host objects served through the
 * automation layer. StartHost wraps a FakeAcad in a RecordingObject and registers it as the
 * running host application. The recording object logs each member call under its lowercase name
 * and can make a chosen member throw. All the fakes share one HostState, so a test steers Load and
 * Count by changing that state. The install folder comes from the in-memory registry and every
 * message lands in the RecordingUi, so each test checks the logged call order and the single
 * message box, if any.
 */
#include "host/menu_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "automation/activation.h"
#include "automation/object.h"
#include "host/settings_store.h"
#include "platform/registry_memory.h"
#include "platform/ui_recording.h"
#include "support/recording_object.h"

namespace tabulo::host {
namespace {

using automation::CallKind;
using automation::MemberTable;
using automation::ObjectPtr;
using automation::Variant;
using platform::RegistryValue;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A drawing host that knows menu groups and the menu bar, nothing else.
struct HostState {
  // Count reports this and the menu goes in at Count - 1, so 9 gives the index 8 checked below.
  int menuCount = 9;
  // When false, Load throws an error that ends with the file name it was given.
  bool menuFileExists = true;
  // With this set, any Load after a successful one throws "already loaded", which lets a test make
  // the third call of a run fail.
  bool refuseSecondLoad = false;
  // Counts only loads that succeeded, since both failures throw before the increment.
  int loads = 0;
};

// Gives each fake its automation invoke by looking the member up in the static table of the
// derived type T, passing T's own type name; T must supply kType and Members().
template <class T>
class Fake : public automation::Object {
 public:
  Variant invoke(std::string_view member, CallKind kind, std::span<Variant> args) override {
    return T::Members().invoke(static_cast<T&>(*this), T::kType, member, kind, args);
  }
};

class FakeMenus : public Fake<FakeMenus> {
 public:
  static constexpr std::string_view kType = "IAcadPopupMenus";
  static const MemberTable<FakeMenus>& Members() {
    // Insertion only has to hand back some object, so a fresh FakeMenus does.
    static const auto table = MemberTable<FakeMenus>().add(
        "InsertMenuInMenuBar", [](FakeMenus&, CallKind, std::span<Variant>) {
          return Variant(ObjectPtr(std::make_shared<FakeMenus>()));
        });
    return table;
  }
};

class FakeMenuGroup : public Fake<FakeMenuGroup> {
 public:
  static constexpr std::string_view kType = "IAcadMenuGroup";
  static const MemberTable<FakeMenuGroup>& Members() {
    static const auto table =
        MemberTable<FakeMenuGroup>().add("Menus", [](FakeMenuGroup&, CallKind, std::span<Variant>) {
          return Variant(ObjectPtr(std::make_shared<FakeMenus>()));
        });
    return table;
  }
};

class FakeMenuGroups : public Fake<FakeMenuGroups> {
 public:
  static constexpr std::string_view kType = "IAcadMenuGroups";
  explicit FakeMenuGroups(std::shared_ptr<HostState> state) : state(std::move(state)) {}
  static const MemberTable<FakeMenuGroups>& Members() {
    static const auto table = MemberTable<FakeMenuGroups>().add(
        "Load", [](FakeMenuGroups& self, CallKind, std::span<Variant> args) {
          // The empty check keeps a call without arguments from reading an empty span; the message
          // then ends without a file name.
          if (!self.state->menuFileExists)
            throw automation::Error("Error loading menu file: " +
                                    (args.empty() ? std::string() : args[0].toString()));
          // Checked after the file, so a missing file wins over an already loaded group.
          if (self.state->refuseSecondLoad && self.state->loads > 0)
            throw automation::Error("Menu group TABULO is already loaded.");
          ++self.state->loads;
          return Variant(ObjectPtr(std::make_shared<FakeMenuGroup>()));
        });
    return table;
  }
  std::shared_ptr<HostState> state;
};

class FakeMenuBar : public Fake<FakeMenuBar> {
 public:
  static constexpr std::string_view kType = "IAcadMenuBar";
  explicit FakeMenuBar(std::shared_ptr<HostState> state) : state(std::move(state)) {}
  static const MemberTable<FakeMenuBar>& Members() {
    static const auto table = MemberTable<FakeMenuBar>().add(
        "Count", [](FakeMenuBar& self, CallKind, std::span<Variant>) {
          return Variant(std::int32_t{self.state->menuCount});
        });
    return table;
  }
  std::shared_ptr<HostState> state;
};

class FakeAcad : public Fake<FakeAcad> {
 public:
  static constexpr std::string_view kType = "IAcadApplication";
  explicit FakeAcad(std::shared_ptr<HostState> state) : state(std::move(state)) {}
  static const MemberTable<FakeAcad>& Members() {
    static const auto table =
        MemberTable<FakeAcad>()
            .add("MenuGroups",
                 [](FakeAcad& self, CallKind, std::span<Variant>) {
                   // Each property read builds a new wrapper over the same shared state, so loads
                   // counted through one are seen by the next.
                   return Variant(ObjectPtr(std::make_shared<FakeMenuGroups>(self.state)));
                 })
            .add("MenuBar", [](FakeAcad& self, CallKind, std::span<Variant>) {
              return Variant(ObjectPtr(std::make_shared<FakeMenuBar>(self.state)));
            });
    return table;
  }
  std::shared_ptr<HostState> state;
};

// An object with a caption and nothing else.
class FakeWindow : public Fake<FakeWindow> {
 public:
  static constexpr std::string_view kType = "Window";
  static const MemberTable<FakeWindow>& Members() {
    static const auto table = MemberTable<FakeWindow>().add(
        "Caption", [](FakeWindow& self, CallKind kind, std::span<Variant> args) {
          // A put stores the text and, like a get, returns the current caption.
          if (kind == CallKind::Put)
            self.caption = automation::PutValue("Caption", args).toString();
          return Variant(self.caption);
        });
    return table;
  }
  std::string caption;
};

class SetMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stored without a trailing backslash, so the tests show InstallMenu adding one before
    // TABULO.MNS.
    registry->Set(kSettingsKey, kPathValue, RegistryValue::Text("C:\\Tools\\Tab"));
  }
  // Registers the host as the running drawing host, its calls logged.
  void StartHost() {
    // Calling this again replaces both the logged wrapper and the held registration, which gives
    // each case of the loop in FailuresOfLaterStepsShowTheirOwnText a fresh log.
    acad = testing::RecordingObject::Wrap(std::make_shared<FakeAcad>(state), "acad");
    running = automation::RegisterActiveObject("AutoCAD.Application", acad);
  }
  std::vector<std::string> Calls() const { return acad->log()->lines(); }

  std::shared_ptr<HostState> state = std::make_shared<HostState>();
  std::shared_ptr<testing::RecordingObject> acad;
  // Keeps the object registered as the running host for as long as the fixture holds it.
  automation::Registration running;
  std::shared_ptr<platform::MemoryRegistry> registry = std::make_shared<platform::MemoryRegistry>();
  std::shared_ptr<platform::RecordingUi> ui = std::make_shared<platform::RecordingUi>();
  // Declared after registry and ui, so these scopes are built from pointers that already exist and
  // are torn down before them, in reverse declaration order.
  platform::ScopedRegistry registryScope{registry};
  platform::ScopedUi uiScope{ui};
};

TEST_F(SetMenuTest, LoadsTheMenuFileAndInsertsBeforeTheLastMenu) {
  StartHost();
  InstallMenu();
  // A successful install shows no message at all.
  EXPECT_TRUE(ui->entries().empty());
  const auto& log = *acad->log();
  auto loads = log.callsTo("load");
  ASSERT_EQ(loads.size(), 1u);
  // The folder and the file name are joined with exactly one backslash.
  EXPECT_EQ(loads[0].args.at(0).toString(), "C:\\Tools\\Tab\\TABULO.MNS");
  auto inserts = log.callsTo("insertmenuinmenubar");
  ASSERT_EQ(inserts.size(), 1u) << log.dump();
  EXPECT_EQ(inserts[0].args.at(0).toString(), "TABULO");
  // With menuCount 9 the menu is inserted at 8, before the last menu of the bar.
  EXPECT_EQ(inserts[0].args.at(1).toInt32(), 8);
  // Load must come before Count, and Count before the insertion that uses its value.
  EXPECT_LT(log.firstCallTo("load"), log.firstCallTo("count"));
  EXPECT_LT(log.firstCallTo("count"), log.firstCallTo("insertmenuinmenubar"));
}

TEST_F(SetMenuTest, FolderWithTrailingBackslashNamesTheSameFile) {
  registry->Set(kSettingsKey, kPathValue, RegistryValue::Text("C:\\Tools\\Tab\\"));
  StartHost();
  InstallMenu();
  EXPECT_EQ(acad->log()->callsTo("load").at(0).args.at(0).toString(), "C:\\Tools\\Tab\\TABULO.MNS");
}

TEST_F(SetMenuTest, MissingMenuFileShowsTheInsertStepsError) {
  state->menuFileExists = false;
  StartHost();
  InstallMenu();
  // The failed load does not end the run at once: Count is still read, and the failure surfaces at
  // the insert step, quoting the load's own error text.
  EXPECT_FALSE(acad->log()->called("insertmenuinmenubar"));
  EXPECT_TRUE(acad->log()->called("count"));
  ASSERT_EQ(ui->entries().size(), 1u);
  EXPECT_EQ(ui->entries()[0],
            "MessageBox: Cannot insert the menu TABULO: the menu group of "
            "C:\\Tools\\Tab\\TABULO.MNS was not loaded (Error loading menu file: "
            "C:\\Tools\\Tab\\TABULO.MNS).");
}

TEST_F(SetMenuTest, SecondCallRepeatsTheCalls) {
  StartHost();
  InstallMenu();
  // Nothing is remembered between calls, so the second call loads and inserts again without a
  // message.
  InstallMenu();
  EXPECT_EQ(acad->log()->countOf("load"), 2u);
  EXPECT_EQ(acad->log()->countOf("insertmenuinmenubar"), 2u);
  EXPECT_TRUE(ui->entries().empty());

  // The third load now throws, so no third insertion is logged and the one message carries both
  // the insert text and the load's reason.
  state->refuseSecondLoad = true;
  InstallMenu();
  EXPECT_EQ(acad->log()->countOf("insertmenuinmenubar"), 2u);
  ASSERT_EQ(ui->entries().size(), 1u);
  EXPECT_THAT(ui->entries()[0], HasSubstr("Cannot insert the menu TABULO"));
  EXPECT_THAT(ui->entries()[0], HasSubstr("already loaded"));
}

TEST_F(SetMenuTest, NoRunningHostShowsThatErrorsText) {
  std::string expected;
  // Takes the expected text from the automation layer itself, with no host registered, so the test
  // follows whatever wording that layer uses.
  try {
    automation::GetActiveObject("AutoCAD.Application");
  } catch (const automation::Error& error) {
    expected = error.what();
  }
  ASSERT_FALSE(expected.empty());
  InstallMenu();
  EXPECT_THAT(ui->entries(), ElementsAre("MessageBox: " + expected));
}

TEST_F(SetMenuTest, FailuresOfLaterStepsShowTheirOwnText) {
  struct Case {
    const char* member;
    const char* text;
  };
  // Each case fails one later step; the message box then shows that member's error text alone,
  // with no text of InstallMenu's own around it.
  for (const Case& c :
       {Case{"menubar", "Menu bar unavailable."}, Case{"count", "No count."},
        Case{"menus", "No menus."}, Case{"insertmenuinmenubar", "Invalid argument Index."}}) {
    SCOPED_TRACE(c.member);
    // Clearing the UI and starting a fresh logged host keep entries and calls from carrying over
    // between cases.
    ui->Clear();
    StartHost();
    acad->log()->failMember(c.member, c.text);
    InstallMenu();
    EXPECT_THAT(ui->entries(), ElementsAre(std::string("MessageBox: ") + c.text));
  }
}

TEST_F(SetMenuTest, NoInstallFolderSaysSoAndCallsNothing) {
  // An empty Path stops the run before any automation call, and the message names the menu file
  // and the "Path" value.
  registry->Set(kSettingsKey, kPathValue, RegistryValue::Text(""));
  StartHost();
  InstallMenu();
  EXPECT_TRUE(acad->log()->calls().empty());
  ASSERT_EQ(ui->entries().size(), 1u);
  EXPECT_THAT(ui->entries()[0], HasSubstr("MessageBox: Cannot open the menu file TABULO.MNS"));
  EXPECT_THAT(ui->entries()[0], HasSubstr("\"Path\""));
}

TEST_F(SetMenuTest, PathOfAnotherTypeShowsTheStoreText) {
  // A Path of the wrong type gives the settings store's own text, again before any call to the
  // host.
  registry->Set(kSettingsKey, kPathValue, RegistryValue::Dword(0));
  StartHost();
  InstallMenu();
  EXPECT_THAT(ui->entries(), ElementsAre("MessageBox: Invalid data type for 'Path'"));
  EXPECT_TRUE(acad->log()->calls().empty());
}

TEST(Appname, SetsTheCaption) {
  auto window = std::make_shared<FakeWindow>();
  appname(window);
  EXPECT_EQ(window->caption, "new caption");
}

TEST(Appname, EveryFailureIsDropped) {
  auto ui = std::make_shared<platform::RecordingUi>();
  platform::ScopedUi scope(ui);
  // appname must swallow every failure: an object without Caption, a null object and a Caption
  // that throws all leave no UI entry.
  appname(std::make_shared<FakeMenus>());  // no caption member
  appname(nullptr);
  auto window = testing::RecordingObject::Wrap(std::make_shared<FakeWindow>(), "w");
  window->log()->failMember("caption", "The object has disconnected from its clients.");
  appname(window);
  EXPECT_TRUE(ui->entries().empty());
}

}  // namespace
}  // namespace tabulo::host
