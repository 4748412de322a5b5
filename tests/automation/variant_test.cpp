/*
 * Tests Variant conversions: doubles round half to even when made into integers, True converts to
 * -1, out-of-range values and mismatched types throw Error, strings parse without regard to
 * locale, Currency counts ten-thousandths, and reads and writes go through by-reference variants.
 * ObjectTest dispatches through a small MemberTable-backed Caption object, and ActivationTest
 * registers running objects and factories under ProgIDs and looks them up again.
 */
#include "automation/variant.h"

#include <gtest/gtest.h>

#include "automation/activation.h"
#include "automation/dispatch.h"
#include "automation/error.h"

namespace tabulo::automation {
namespace {

TEST(VariantTest, DoubleToIntegerRoundsHalfToEven) {
  struct Case {
    double in;
    std::int32_t out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {12.4999, 12}, {7.5, 8}};
  for (const Case& c : cases) EXPECT_EQ(Variant(c.in).toInt32(), c.out) << c.in;
}

TEST(VariantTest, BooleanTrueIsMinusOne) {
  EXPECT_EQ(Variant(true).toInt32(), -1);
  EXPECT_EQ(Variant(false).toInt16(), 0);
  EXPECT_TRUE(Variant(std::int32_t{5}).toBool());
}

TEST(VariantTest, OverflowAndMismatchThrow) {
  // 70000 is above the Int16 maximum of 32767 and 256 above the Byte maximum of 255; "abc" is not
  // a number, and Empty holds no object.
  EXPECT_THROW(Variant(70000.0).toInt16(), Error);
  EXPECT_THROW(Variant(256.0).toUInt8(), Error);
  EXPECT_THROW(Variant("abc").toDouble(), Error);
  EXPECT_THROW(Variant().toObject(), Error);
}

TEST(VariantTest, StringsParseInvariant) {
  // Spaces around the number are accepted; toString of 0.1 + 0.2 gives 0.3, where the recorder's
  // rendering gives every digit.
  EXPECT_DOUBLE_EQ(Variant(" 2.5 ").toDouble(), 2.5);
  EXPECT_EQ(Variant(2.5).toString(), "2.5");
  EXPECT_EQ(Variant(0.1 + 0.2).toString(), "0.3");
  // Currency holds ten-thousandths, so 65000 is 6.5 and 6.5 converts back to 65000.
  EXPECT_EQ(Variant(Currency{65000}).toString(), "6.5");
  EXPECT_EQ(Variant(6.5).toCurrency().tenThousandths, 65000);
}

TEST(VariantTest, ByReferenceWritesThrough) {
  Variant target(std::int32_t{1});
  Variant ref = Variant::RefTo(target);
  EXPECT_TRUE(ref.isByRef());
  EXPECT_EQ(ref.toInt32(), 1);
  ref.deref() = Variant("changed");
  EXPECT_EQ(target.toString(), "changed");
}

// Values of the asked type return directly, others through the converter; both
// the same whether the variant holds the value or refers to it.
TEST(VariantTest, ConversionsGiveTheSameThroughAReference) {
  const Variant values[] = {Variant(std::int32_t{-7}), Variant(2.5),   Variant(true),
                            Variant(std::int16_t{3}),  Variant("4.5"), Variant()};
  for (const Variant& value : values) {
    Variant held = value;
    const Variant ref = Variant::RefTo(held);
    SCOPED_TRACE(held.toString());
    EXPECT_EQ(ref.toInt32(), value.toInt32());
    EXPECT_EQ(ref.toDouble(), value.toDouble());
    EXPECT_EQ(ref.toBool(), value.toBool());
  }
  // 2.5 gives 2 by the half-to-even rule.
  EXPECT_EQ(Variant(2.5).toInt32(), 2);
  EXPECT_EQ(Variant(std::int32_t{-7}).toDouble(), -7.0);
  EXPECT_FALSE(Variant(0.0).toBool());
}

TEST(VariantTest, ObjectReferenceOfANonObjectThrowsAsToObjectDoes) {
  auto text = [](const Variant& v) {
    try {
      v.objectRef();
    } catch (const Error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // A null object and a value that is not an object throw with different messages.
  EXPECT_EQ(text(Variant(ObjectPtr())), "Object variable not set.");
  EXPECT_EQ(text(Variant(1.5)), "Type mismatch: cannot convert Double to Object.");
  EXPECT_THROW(Variant(ObjectPtr()).toObject(), Error);
}

TEST(VariantTest, PointArrays) {
  Variant p(MakePoint(1, -2));
  EXPECT_EQ(p.toArray().lowerBound, 0);
  // MakePoint(1, -2) fills z with 0 and gives the array lower bound 0.
  EXPECT_EQ(ToPoint(p), (Point3{1, -2, 0}));
}

// A one-property object: a Put stores the value's text and returns Empty, and a Get returns the
// stored text. Its table is built once, on the first call.
class Caption : public Object {
 public:
  Variant invoke(std::string_view member, CallKind kind, std::span<Variant> args) override {
    return Members().invoke(*this, "Caption", member, kind, args);
  }
  std::string caption;

 private:
  static const MemberTable<Caption>& Members() {
    static const MemberTable<Caption> table = [] {
      MemberTable<Caption> t;
      t.add("Caption", [](Caption& self, CallKind kind, std::span<Variant> args) -> Variant {
        if (kind == CallKind::Put) {
          self.caption = PutValue("Caption", args).toString();
          return {};
        }
        return self.caption;
      });
      return t;
    }();
    return table;
  }
};

TEST(ObjectTest, MemberNamesAreCaseInsensitive) {
  auto object = std::make_shared<Caption>();
  Dispatch(object).put("CAPTION", "new caption");
  EXPECT_EQ(Dispatch(object).get("caption").toString(), "new caption");
  // An unknown member throws, even on an object whose other member is found.
  EXPECT_THROW(Dispatch(object).get("Title"), Error);
}

// A Registration removes its entry when it is destroyed, so after the inner block the lookup
// throws again; ProgIDs match without regard to case, and CreateObject's error names the ProgID it
// could not find.
TEST(ActivationTest, RegisteredObjectsAndFactories) {
  EXPECT_THROW(GetActiveObject("AutoCAD.Application"), Error);
  auto object = std::make_shared<Caption>();
  {
    Registration running = RegisterActiveObject("AutoCAD.Application", object);
    EXPECT_EQ(GetActiveObject("autocad.application"), object);
  }
  EXPECT_THROW(GetActiveObject("AutoCAD.Application"), Error);
  Registration factory =
      RegisterFactory("Excel.Application", [] { return std::make_shared<Caption>(); });
  EXPECT_NE(CreateObject("Excel.Application"), nullptr);
  try {
    CreateObject("Nothing.Here");
    FAIL();
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("Nothing.Here"), std::string::npos);
  }
}

}  // namespace
}  // namespace tabulo::automation
