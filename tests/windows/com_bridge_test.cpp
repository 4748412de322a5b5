// The COM bridge under Wine's oleaut32, each direction against a hand-written
// counterpart, so that a mistake cannot cancel itself out: ComObject against a raw
// IDispatch that records the DISPPARAMS it receives, and the IDispatch adapter
// driven with hand-built DISPPARAMS.
#include <gtest/gtest.h>

#include <windows.h>

#include <oleauto.h>

#include <string>
#include <vector>

#include "automation/com/com_error.h"
#include "automation/com/com_object.h"
#include "automation/com/com_variant.h"
#include "automation/com/dispatch_adapter.h"
#include "automation/com/wide_text.h"
#include "automation/dispatch.h"
#include "automation/error.h"

namespace tabulo::windows_test {
namespace {

using automation::Array;
using automation::CallKind;
using automation::Dispatch;
using automation::Variant;
using automation::VarKind;
using automation::com::ComPtr;
using automation::com::ComVariant;

// Records what Invoke receives; can fill by-reference arguments and fail.
class RawDispatch final : public IDispatch {
 public:
  // Hands out this object for IUnknown and IDispatch only, adding a reference as COM requires.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
      *out = this;
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Counts references but never deletes, since the object lives in the test fixture; the count
  // lets a test see how many references the bridge holds.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Records the first name and counts lookups; every name maps to DISPID 7, so a test can see
  // whether the bridge caches lookups.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID,
                                          DISPID* ids) override {
    lastName = automation::com::Narrow(names[0]);
    ++nameLookups;
    *ids = 7;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* info, UINT*) override {
    lastId = id;
    lastFlags = flags;
    // The named DISPIDs and all arguments are copied, the arguments with VariantCopy into
    // ComVariants, so they stay readable after the call.
    named.assign(params->rgdispidNamedArgs, params->rgdispidNamedArgs + params->cNamedArgs);
    args.clear();
    for (UINT i = 0; i < params->cArgs; ++i) {
      args.emplace_back();
      VariantCopy(args.back().get(), &params->rgvarg[i]);
    }
    // DISP_E_EXCEPTION fills EXCEPINFO with an application message; any other failure code is
    // returned bare.
    if (failWith == DISP_E_EXCEPTION) {
      *info = EXCEPINFO{};
      info->bstrDescription = SysAllocString(L"Key not found");
      return DISP_E_EXCEPTION;
    }
    if (FAILED(failWith)) return failWith;
    // A by-reference first argument receives group codes, as getxdata fills them.
    if (params->cArgs && params->rgvarg[params->cArgs - 1].vt == (VT_BYREF | VT_VARIANT)) {
      VARIANT* out = params->rgvarg[params->cArgs - 1].pvarVal;
      VariantClear(out);
      // cElements is 2 and lLbound is outLowerBound, so with outLowerBound 1 the elements sit at
      // indices 1 and 2.
      SAFEARRAYBOUND bound{2, outLowerBound};
      SAFEARRAY* codes = SafeArrayCreate(VT_I2, 1, &bound);
      short values[] = {1001, 1070};
      for (LONG i = 0; i < 2; ++i) {
        LONG index = outLowerBound + i;
        SafeArrayPutElement(codes, &index, &values[i]);
      }
      out->vt = VT_ARRAY | VT_I2;
      out->parray = codes;
    }
    // A caller that wants no result passes null; otherwise the answer is always the VT_I4 value
    // 42.
    if (result) {
      result->vt = VT_I4;
      result->lVal = 42;
    }
    return S_OK;
  }

  // Starts at 1 for the fixture's own hold.
  ULONG references = 1;
  std::string lastName;
  int nameLookups = 0;
  DISPID lastId = 0;
  WORD lastFlags = 0;
  std::vector<DISPID> named;
  std::vector<ComVariant> args;  // as received: the last argument first
  HRESULT failWith = S_OK;
  LONG outLowerBound = 0;  // of the array a by-reference argument receives
};

// A one-dimensional array of doubles as the callee received it: its bounds and
// the item at `index`.
void ExpectDoubles(const VARIANT& array, LONG lower, LONG upper, LONG index, double item) {
  // ASSERT_EQ returns from this void function, so bounds are only read from an actual double
  // array.
  ASSERT_EQ(array.vt, VT_ARRAY | VT_R8);
  LONG first = -1, last = -1;
  SafeArrayGetLBound(array.parray, 1, &first);
  SafeArrayGetUBound(array.parray, 1, &last);
  EXPECT_EQ(first, lower);
  EXPECT_EQ(last, upper);
  double value = 0;
  // SafeArrayGetElement takes an index within the bounds, not one counted from 0: with bounds
  // 1..2, index 2 reads the second item.
  SafeArrayGetElement(array.parray, &index, &value);
  EXPECT_EQ(value, item);
}

class ComObjectTest : public ::testing::Test {
 protected:
  RawDispatch raw;
  // The wrapper under test, built over the fixture's RawDispatch.
  automation::ObjectPtr object = automation::com::WrapDispatch(&raw);
};

TEST_F(ComObjectTest, ArgumentsGoLastFirstWithCOMsTypes) {
  // The first of the seven arguments arrives as args[6]: the point (1, 2, 3) becomes a 0..2 double
  // array whose index 2 holds 3.0.
  Variant result = Dispatch(object)
                       .call("insertblock", automation::MakePoint(1, 2, 3), "TabuloBk1", 1.5,
                             std::int16_t{7}, automation::Currency{25000}, true, Variant::Missing())
                       .value();

  EXPECT_EQ(raw.lastName, "insertblock");
  // A plain call asks for method and property get together.
  EXPECT_EQ(raw.lastFlags, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
  EXPECT_TRUE(raw.named.empty());
  ASSERT_EQ(raw.args.size(), 7u);
  ExpectDoubles(*raw.args[6].get(), 0, 2, 2, 3.0);
  EXPECT_EQ(raw.args[5]->vt, VT_BSTR);
  EXPECT_STREQ(raw.args[5]->bstrVal, L"TabuloBk1");
  EXPECT_EQ(raw.args[4]->vt, VT_R8);
  EXPECT_EQ(raw.args[3]->vt, VT_I2);
  EXPECT_EQ(raw.args[2]->vt, VT_CY);
  EXPECT_EQ(raw.args[2]->cyVal.int64, 25000);
  EXPECT_EQ(raw.args[1]->vt, VT_BOOL);
  EXPECT_EQ(raw.args[1]->boolVal, VARIANT_TRUE);
  // Missing is sent as VT_ERROR with DISP_E_PARAMNOTFOUND, the COM way of leaving an optional
  // argument out.
  EXPECT_EQ(raw.args[0]->vt, VT_ERROR);
  EXPECT_EQ(raw.args[0]->scode, DISP_E_PARAMNOTFOUND);
  EXPECT_EQ(result.toInt32(), 42);
}

TEST_F(ComObjectTest, AWriteIsAPropertyPutWithItsNamedArgument) {
  // For Item(1, 2) = "Grüße", the value comes first in rgvarg as the one named argument, followed
  // by the indices 2 and 1.
  Dispatch(object).put("Item", 1, 2, std::string("Grüße"));

  EXPECT_EQ(raw.lastFlags, DISPATCH_PROPERTYPUT);
  ASSERT_EQ(raw.named, std::vector<DISPID>{DISPID_PROPERTYPUT});
  ASSERT_EQ(raw.args.size(), 3u);
  EXPECT_EQ(raw.args[0]->vt, VT_BSTR);  // the value
  // The UTF-8 text arrives as UTF-16.
  EXPECT_STREQ(raw.args[0]->bstrVal, L"Gr\u00fc\u00dfe");
  EXPECT_EQ(raw.args[2]->lVal, 1);
  EXPECT_EQ(raw.args[1]->lVal, 2);
}

TEST_F(ComObjectTest, ByReferenceArgumentsReceiveTheCalleesValue) {
  Variant codes, values;
  // codes is the first argument, so the callee sees it last in rgvarg, as args[2], and fills it
  // with two 16-bit codes based at 0.
  std::vector<Variant> args{Variant::RefTo(codes), Variant::RefTo(values), Variant("Tabulo")};
  Dispatch(object).invoke("getxdata", args);

  EXPECT_EQ(raw.args[2]->vt, VT_BYREF | VT_VARIANT);
  ASSERT_EQ(codes.kind(), VarKind::Array);
  EXPECT_EQ(codes.toArray().elementType, VarKind::Int16);
  EXPECT_EQ(codes.toArray().lowerBound, 0);
  ASSERT_EQ(codes.toArray().items.size(), 2u);
  EXPECT_EQ(codes.toArray().items[1].toInt32(), 1070);
}

// Spreadsheets hand out arrays based at 1: an index must mean the same item on
// both sides of the bridge, in both directions.
TEST_F(ComObjectTest, ArraysKeepTheirLowerBound) {
  // A two-item array based at 1 must reach the callee with bounds 1..2, and its index 2 must hold
  // 20.0.
  Array based;
  based.elementType = VarKind::Double;
  based.lowerBound = 1;
  based.items = {Variant(10.0), Variant(20.0)};
  Variant codes;
  std::vector<Variant> args{Variant::RefTo(codes), Variant(based)};
  // The callee's answer for codes is based at 1 too, so at(2) must give its second code.
  raw.outLowerBound = 1;
  Dispatch(object).invoke("setxdata", args);

  ExpectDoubles(*raw.args[0].get(), 1, 2, 2, 20.0);

  ASSERT_EQ(codes.kind(), VarKind::Array);
  EXPECT_EQ(codes.toArray().lowerBound, 1);
  EXPECT_EQ(codes.toArray().at(2).toInt32(), 1070);
}

TEST_F(ComObjectTest, FailuresCarryTheApplicationsTextElseTheSystems) {
  raw.failWith = DISP_E_EXCEPTION;
  // The first call fails with the application's own description; the second fails with a bare
  // HRESULT, whose system text is expected.
  try {
    Dispatch(object).get("item", "missing");
    FAIL() << "no error";
  } catch (const automation::Error& error) {
    EXPECT_STREQ(error.what(), "Key not found");
  }
  raw.failWith = E_ACCESSDENIED;
  try {
    Dispatch(object).get("item", "missing");
    FAIL() << "no error";
  } catch (const automation::Error& error) {
    EXPECT_EQ(error.what(), automation::com::HResultText(E_ACCESSDENIED));
    // Matches either Access or access, whichever case the system text uses.
    EXPECT_NE(std::string(error.what()).find("ccess"), std::string::npos) << error.what();
  }
}

TEST_F(ComObjectTest, NamesAreLookedUpOnceAndTheReferenceIsReleased) {
  // Count and count need only one lookup, because names are cached without regard to case.
  Dispatch(object).get("Count");
  Dispatch(object).get("count");
  EXPECT_EQ(raw.nameLookups, 1);
  // While the wrapper lives it holds one reference on top of the fixture's; resetting it gives
  // that one back.
  EXPECT_EQ(raw.references, 2u);
  object.reset();
  EXPECT_EQ(raw.references, 1u);
}

// The other direction: the adapter over an object that echoes what it gets.
class EchoObject : public automation::Object {
 public:
  // Records each call and its arguments. It throws for fail and writes through the first argument
  // for fill; otherwise it returns the first argument's value, or an empty Variant when there is
  // none.
  Variant invoke(std::string_view member, CallKind kind, std::span<Variant> args) override {
    calls.push_back(std::string(member) + (kind == CallKind::Put ? " put" : " get"));
    received.assign(args.begin(), args.end());
    if (member == "fail") throw automation::Error("The drawing is locked.");
    if (member == "fill") {
      args[0].deref() = Variant("filled");
      return Variant();
    }
    return args.empty() ? Variant() : args.front().deref();
  }
  std::vector<std::string> calls;
  std::vector<Variant> received;
};

// GetIDsOfNames takes non-const strings, hence the copy; a failed lookup is reported and returns
// DISPID_UNKNOWN.
DISPID IdOf(IDispatch* dispatch, const wchar_t* name) {
  std::wstring copy(name);
  LPOLESTR names[] = {copy.data()};
  DISPID id = DISPID_UNKNOWN;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  return id;
}

TEST(DispatchAdapter, ServesAnObjectToCOMCallers) {
  auto echo = std::make_shared<EchoObject>();
  ComPtr<IDispatch> dispatch = automation::com::MakeDispatch(echo);
  // Names resolve to the same DISPID whatever their case.
  EXPECT_EQ(IdOf(dispatch.get(), L"Echo"), IdOf(dispatch.get(), L"ECHO"));

  // echo(7, "x"): rgvarg holds "x" first.
  VARIANT args[2];
  VariantInit(&args[0]);
  VariantInit(&args[1]);
  args[0].vt = VT_BSTR;
  args[0].bstrVal = SysAllocString(L"x");
  args[1].vt = VT_I4;
  args[1].lVal = 7;
  // The fields are rgvarg, no named DISPIDs, two arguments and none named.
  DISPPARAMS params{args, nullptr, 2, 0};
  ComVariant result;
  ASSERT_EQ(dispatch->Invoke(IdOf(dispatch.get(), L"Echo"), IID_NULL, 0, DISPATCH_METHOD, &params,
                             result.get(), nullptr, nullptr),
            S_OK);
  EXPECT_EQ(result->vt, VT_I4);
  EXPECT_EQ(result->lVal, 7);
  ASSERT_EQ(echo->received.size(), 2u);
  // The adapter reverses rgvarg, so received holds 7 then "x", and echoing the first argument
  // gives 7.
  EXPECT_EQ(echo->received[1].toString(), "x");
  // Only the BSTR this test allocated needs freeing; the integer needs no clearing.
  VariantClear(&args[0]);

  // caption := "new caption", the value as the named DISPID_PROPERTYPUT argument.
  VARIANT value;
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(L"new caption");
  DISPID put = DISPID_PROPERTYPUT;
  // One argument, and it is the named one.
  DISPPARAMS putParams{&value, &put, 1, 1};
  ASSERT_EQ(dispatch->Invoke(IdOf(dispatch.get(), L"caption"), IID_NULL, 0, DISPATCH_PROPERTYPUT,
                             &putParams, nullptr, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(echo->calls.back(), "caption put");
  EXPECT_EQ(echo->received.at(0).toString(), "new caption");
  VariantClear(&value);

  // fill(&text) through a typed by-reference BSTR.
  BSTR text = SysAllocString(L"before");
  VARIANT byRef;
  byRef.vt = VT_BYREF | VT_BSTR;
  byRef.pbstrVal = &text;
  DISPPARAMS fillParams{&byRef, nullptr, 1, 0};
  ASSERT_EQ(dispatch->Invoke(IdOf(dispatch.get(), L"fill"), IID_NULL, 0, DISPATCH_METHOD,
                             &fillParams, nullptr, nullptr, nullptr),
            S_OK);
  EXPECT_STREQ(text, L"filled");
  SysFreeString(text);

  // A failure comes back as DISP_E_EXCEPTION with the object's text.
  EXCEPINFO info{};
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(dispatch->Invoke(IdOf(dispatch.get(), L"fail"), IID_NULL, 0, DISPATCH_METHOD, &none,
                             nullptr, &info, nullptr),
            DISP_E_EXCEPTION);
  EXPECT_STREQ(info.bstrDescription, L"The drawing is locked.");
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrHelpFile);
}

}  // namespace
}  // namespace tabulo::windows_test
