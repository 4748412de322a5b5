// Every .xlsx of the shared corpus, read by our reader, agrees with openpyxl.
#include <gtest/gtest.h>

#include <filesystem>

#include "openpyxl_agreement.h"
#include "spreadsheet/files/xlsx_reader.h"
#include "support/corpus.h"

namespace tabulo::spreadsheet {
namespace {

using tabulo::testing::CorpusFile;

// Parameterized by corpus file name, one instance per .xlsx that CorpusFiles returns.
class XlsxCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(XlsxCorpus, AgreesWithOpenpyxl) {
  TABULO_SKIP_WITHOUT_CORPUS();
  const std::filesystem::path file = CorpusFile(GetParam());
  // The file path goes along so that failures name the workbook.
  testing::ExpectAgreesWithOpenpyxl(ReadXlsx(file), file);
}

INSTANTIATE_TEST_SUITE_P(Corpus, XlsxCorpus,
                         ::testing::ValuesIn(tabulo::testing::CorpusFiles(".xlsx")),
                         tabulo::testing::CorpusTestName);

TEST(XlsxCorpus, ProtectionAndSheetFacts) {
  TABULO_SKIP_WITHOUT_CORPUS();
  // These facts lie outside the openpyxl comparison, so they are checked directly on two known
  // corpus files.
  const Workbook protectedBook = ReadXlsx(CorpusFile("phpss_issue2301_protected_552_merged.xlsx"));
  const Protection& protection = protectedBook.sheets.at(0).protection;
  EXPECT_TRUE(protection.isProtected);
  EXPECT_TRUE(protection.hasPassword);
  // The hash read from the file is compared as a number.
  EXPECT_EQ(protection.passwordHash, 0xEE36);
  EXPECT_EQ(protectedBook.sheets[0].mergedAreas.size(), 552u);
  EXPECT_EQ(protectedBook.sheets[0].defaultRowHeight, 12.75);

  const Workbook wide = ReadXlsx(CorpusFile("poi_53105_16384_columns.xlsx"));
  ASSERT_EQ(wide.sheets.size(), 3u);
  // The recorded range reaches column XFD, the last one an .xlsx sheet allows, and the cell in row
  // 1 of the last column must be kept.
  EXPECT_EQ(wide.sheets[0].recordedDimensions, ParseA1("A1:XFD2"));
  EXPECT_TRUE(wide.sheets[0].cells.count({1, kMaxColumns}));
  EXPECT_EQ(wide.sheets[0].defaultColumnPixels, 64);
}

}  // namespace
}  // namespace tabulo::spreadsheet
