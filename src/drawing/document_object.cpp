/*
 * Gives the document's collections as wrapper objects over one shared DocumentObject: model space
 * and blocks through the factories in block_objects, and a RegisteredApplications collection over
 * the APPID table. A new wrapper is built on each read through shared_from_this, so the
 * DocumentObject must be owned by a shared_ptr, and all wrappers reach the same Drawing.
 */
#include "drawing/document_object.h"

#include "drawing/block_objects.h"

namespace tabulo::drawing {
namespace {

using automation::CallKind;
using automation::Error;
using automation::ExpectArgs;
using automation::MemberTable;
using automation::Variant;

// The APPID table as the host's RegisteredApplications collection.
class RegisteredApplicationsObject : public automation::Object {
 public:
  explicit RegisteredApplicationsObject(std::shared_ptr<DocumentObject> document)
      : document_(std::move(document)) {}

  Variant invoke(std::string_view member, CallKind kind, std::span<Variant> args) override {
    static const MemberTable<RegisteredApplicationsObject> members = [] {
      MemberTable<RegisteredApplicationsObject> t;
      // Adding a name the drawing has already is no error; the host hands back
      // the existing entry.
      t.add("Add", [](RegisteredApplicationsObject& s, CallKind, std::span<Variant> args) {
        // Exactly one argument, the name; AddAppId checks it and does nothing when the name
        // exists, compared case-insensitively. Either way the call returns an empty value.
        ExpectArgs("Add", args, 1, 1);
        s.document_->drawing().AddAppId(args[0].toString());
        return Variant();
      });
      t.addReadOnly("count", [](RegisteredApplicationsObject& s) {
        // A drawing without an APPID table counts 0 here.
        Table* table = s.document_->drawing().FindTable("APPID");
        return Variant(static_cast<std::int32_t>(table ? table->entries.size() : 0));
      });
      return t;
    }();
    return members.invoke(*this, "RegisteredApplications", member, kind, args);
  }

 private:
  std::shared_ptr<DocumentObject> document_;
};

}  // namespace

Variant DocumentObject::invoke(std::string_view member, CallKind kind, std::span<Variant> args) {
  static const MemberTable<DocumentObject> members = [] {
    MemberTable<DocumentObject> t;
    t.addReadOnly("modelspace", [](DocumentObject& s) {
      // A fresh wrapper per read; all share this document and its drawing.
      return Variant(MakeModelSpaceObject(s.shared_from_this()));
    });
    t.addReadOnly("blocks", [](DocumentObject& s) {
      return Variant(MakeBlocksObject(s.shared_from_this()));
    });
    t.addReadOnly("RegisteredApplications", [](DocumentObject& s) {
      return Variant(automation::ObjectPtr(
          std::make_shared<RegisteredApplicationsObject>(s.shared_from_this())));
    });
    return t;
  }();
  return members.invoke(*this, "Document", member, kind, args);
}

}  // namespace tabulo::drawing
