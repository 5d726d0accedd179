/*
 * Unit tests for two mapping transformations and the factory that builds them from a type text.
 * One transformation is a polynomial over five coefficients; the other is an enumeration lookup
 * table. Each transformation is bound to a MapConfiguration that collects error messages, and most
 * checks compare the returned error code with the messages appended to that list. The enum table
 * is set up in order: setEnums, then setDefault, then conversions. Each checked setter resolves
 * the table again, so its validity flag, value table and default value follow the last resolution.
 * Equality and clone tests fix which fields count and show that copies share the owner.
 */
#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_transformation.h>

#include "mapping_test_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using ddl::mapping::MapConfiguration;
using ddl::mapping::MapEnumTableTransformation;
using ddl::mapping::MapPolynomTransformation;
using ddl::mapping::MapTransformationBase;
using ddl::mapping::MapTransformationFactory;
using Errors = std::vector<std::string>;
using Table = std::map<std::int64_t, std::int64_t>;
using Conversions = std::map<std::string, std::string>;

namespace {

// These are the error codes the result objects are expected to carry; a successful result converts
// to true, as the ASSERT_TRUE calls rely on.
constexpr std::int32_t invalid_arg = -5;
constexpr std::int32_t invalid_state = -40;
constexpr std::int32_t invalid_type = -42;

// These build the expected messages verbatim. The two conversion helpers hard-code transformation
// 'xf' and the enumerations tFrom and tTo, so they fit only the fixture's table.
std::string fromNotEnum(const std::string& name)
{
    return "<from> attribute for <transformation> '" + name + "' should be an enumeration";
}

std::string conversionTo(const std::string& element)
{
    return "<to> attribute '" + element +
           "' for <conversion> in <transformation> 'xf' should be a element of 'tTo' <enumeration>";
}

std::string conversionFrom(const std::string& element)
{
    return "<from> attribute '" + element +
           "' for <conversion> in <transformation> 'xf' should be a element of 'tFrom' <enumeration>";
}

// config is declared before table, and members are initialized in declaration order, so config
// exists when table takes its address; table reports into config's error list.
class EnumTableTest : public ::testing::Test {
protected:
    MapConfiguration config{mapping_test::makeModel()};
    MapEnumTableTransformation table{&config, "xf"};

    /// tFrom to tTo with the default DIM.
    void prepare()
    {
        // A failed ASSERT in a void helper only leaves the helper; the calling test keeps running,
        // so later checks in a loop still execute.
        ASSERT_TRUE(table.setEnums("tFrom", "tTo"));
        ASSERT_TRUE(table.setDefault("DIM"));
    }
};

} // namespace

TEST(MapPolynomTransformationTest, Evaluate)
{
    MapConfiguration config;
    MapPolynomTransformation polynomial(&config, "p");
    // A fresh polynomial gives 0 for any x, so all five coefficients start at zero.
    EXPECT_EQ(polynomial.evaluate(123.5), 0.0);
    // Coefficients a to e weight x^0 to x^4. At x = 2 the sum is 1 + 4 + 12 + 32 + 80 = 129. At x
    // = -1 the odd powers turn negative: 1 - 2 + 3 - 4 + 5 = 3.
    ASSERT_TRUE(polynomial.setCoefficients({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(polynomial.evaluate(2.0), 129.0);
    EXPECT_EQ(polynomial.evaluate(-1.0), 3.0);
    EXPECT_EQ(polynomial.evaluate(0.0), 1.0);
    // An empty text counts as zero, so only b = 0.5 is left and 0.5 * 3 = 1.5.
    ASSERT_TRUE(polynomial.setCoefficients({"", "0.5", "", "", ""}));
    EXPECT_EQ(polynomial.evaluate(3.0), 1.5);
    EXPECT_TRUE(config.getErrorList().empty());
}

TEST(MapPolynomTransformationTest, SetCoefficientsStoresGoodValuesAndReportsEveryBadLetter)
{
    MapConfiguration config;
    MapPolynomTransformation polynomial(&config, "p");
    ASSERT_TRUE(polynomial.setCoefficients({"9", "9", "9", "9", "9"}));

    // Each text is parsed on its own. Good ones are stored and an empty text gives 0. An
    // unparsable one also leaves 0 (c was 9 before) and adds one message naming its letter. The
    // call as a whole fails with invalid_arg.
    auto result = polynomial.setCoefficients({"1", "", "x", "2.5e1", ""});
    EXPECT_EQ(result.getErrorCode(), invalid_arg);
    EXPECT_EQ(polynomial.getA(), 1.0);
    EXPECT_EQ(polynomial.getB(), 0.0);
    EXPECT_EQ(polynomial.getC(), 0.0);
    EXPECT_EQ(polynomial.getD(), 25.0);
    EXPECT_EQ(polynomial.getE(), 0.0);
    EXPECT_EQ(config.getErrorList(),
              Errors{"Invalid coefficient attribute 'c' for polynomial transformation 'p' (expected number)"});

    // Texts are not trimmed; NaN and infinity are no numbers.
    result = polynomial.setCoefficients({"1 ", " 2", "nan", "inf", "1e999"});
    EXPECT_EQ(result.getErrorCode(), invalid_arg);
    // "1 " is refused and a falls back to 0, while " 2" is accepted, so leading blanks pass and
    // trailing ones do not.
    EXPECT_EQ(polynomial.getA(), 0.0);
    EXPECT_EQ(polynomial.getB(), 2.0);
    // The list is not cleared between calls: one message from the first call plus four from this
    // one (a, c, d, e) make five, in letter order.
    ASSERT_EQ(config.getErrorList().size(), 5u);
    EXPECT_EQ(config.getErrorList()[1],
              "Invalid coefficient attribute 'a' for polynomial transformation 'p' (expected number)");
    EXPECT_EQ(config.getErrorList()[4],
              "Invalid coefficient attribute 'e' for polynomial transformation 'p' (expected number)");
}

TEST_F(EnumTableTest, NewTable)
{
    // A new table has empty enumeration names, default text "0" with value 0 and no conversions.
    // It counts as valid until it is first resolved, and evaluating it gives the default value.
    EXPECT_EQ(table.getName(), "xf");
    EXPECT_EQ(table.getEnumFrom(), "");
    EXPECT_EQ(table.getEnumTo(), "");
    EXPECT_EQ(table.getDefault(), "0");
    EXPECT_TRUE(table.getConversions().empty());
    EXPECT_EQ(table.getDefaultValue(), 0);
    EXPECT_TRUE(table.isValid());
    EXPECT_EQ(table.evaluate(1.0), 0.0);

    // Resolving fails at the from enumeration, because an empty name is no enumeration. It returns
    // invalid_type, clears the flag and adds exactly one message.
    EXPECT_EQ(table.resolve().getErrorCode(), invalid_type);
    EXPECT_FALSE(table.isValid());
    EXPECT_EQ(config.getErrorList(), Errors{fromNotEnum("xf")});
}

TEST_F(EnumTableTest, SetEnumsFailureClearsEverything)
{
    struct Case {
        std::string from, to, message;
    };
    // A failed setEnums does more than refuse the names. It empties both enumeration names, the
    // default text, the conversions and the value table, and leaves the table invalid, whatever
    // was set before.
    const Case cases[] = {
        {"tNone", "tTo", fromNotEnum("xf")},
        {"tCar", "tTo", fromNotEnum("xf")}, // a struct type is no enumeration
        {"tFrom", "tFloat64", "<to> attribute for <transformation> 'xf' should be an enumeration"},
    };
    for (const auto& c : cases) {
        // prepare runs in every round, so the table is filled and valid again before each failing
        // call.
        prepare();
        ASSERT_TRUE(table.addConversion("RED", "ON"));
        const auto result = table.setEnums(c.from, c.to);
        EXPECT_EQ(result.getErrorCode(), invalid_type) << c.from;
        // Only the last message is compared because the list keeps growing across rounds.
        EXPECT_EQ(config.getErrorList().back(), c.message) << c.from;
        EXPECT_EQ(table.getEnumFrom(), "") << c.from;
        EXPECT_EQ(table.getEnumTo(), "") << c.from;
        EXPECT_EQ(table.getDefault(), "") << c.from;
        EXPECT_TRUE(table.getConversions().empty()) << c.from;
        EXPECT_TRUE(table.getValueTable().empty()) << c.from;
        EXPECT_FALSE(table.isValid()) << c.from;
    }
}

TEST_F(EnumTableTest, SetEnumsEmptiesTheDefaultName)
{
    prepare();
    // DIM resolves to 5 in tTo.
    EXPECT_EQ(table.getDefaultValue(), 5);
    // Setting the enumerations again, even to the same pair, empties the default text, but the
    // table stays valid.
    ASSERT_TRUE(table.setEnums("tFrom", "tTo"));
    EXPECT_EQ(table.getDefault(), "");
    // The value of the last resolved default stays until another is named.
    EXPECT_EQ(table.getDefaultValue(), 5);
    EXPECT_TRUE(table.isValid());
}

TEST_F(EnumTableTest, SetDefault)
{
    prepare();
    const std::string message =
        "<default> attribute for <transformation> 'xf' should be an element of 'tTo' <enumeration>";
    // Element names are matched exactly and only against tTo: "dim" differs in case and RED
    // belongs to tFrom, so both are refused.
    for (const std::string element : {"NOPE", "BAD", "dim", "RED"}) {
        config.appendError("earlier");
        EXPECT_EQ(table.setDefault(element).getErrorCode(), invalid_type) << element;
        EXPECT_EQ(config.getErrorList().back(), message) << element;
        // A refused default empties the default text and clears the flag, but getDefaultValue
        // keeps the last resolved 5.
        EXPECT_EQ(table.getDefault(), "") << element;
        EXPECT_EQ(table.getDefaultValue(), 5) << element;
        EXPECT_FALSE(table.isValid()) << element;
    }
    // A good default makes the table valid again; ON resolves to 1.
    ASSERT_TRUE(table.setDefault("ON"));
    EXPECT_EQ(table.getDefaultValue(), 1);
    EXPECT_TRUE(table.isValid());
}

TEST_F(EnumTableTest, AddConversion)
{
    prepare();
    ASSERT_TRUE(table.addConversion("RED", "ON"));
    // The value table maps from-values to to-values; the expected {0: 1} shows RED as 0 and ON as
    // 1.
    EXPECT_EQ(table.getValueTable(), (Table{{0, 1}}));

    // A from-element listed already: refused at once, nothing reported.
    const std::size_t errors = config.getErrorList().size();
    EXPECT_EQ(table.addConversion("RED", "OFF").getErrorCode(), invalid_arg);
    EXPECT_EQ(config.getErrorList().size(), errors);
    EXPECT_EQ(table.getConversions(), (Conversions{{"RED", "ON"}}));
    EXPECT_TRUE(table.isValid());

    // A bad pair is taken out again; flag and table keep the failed
    // resolution (GREEN sorts before RED, so nothing was entered).
    EXPECT_EQ(table.addConversion("GREEN", "NOPE").getErrorCode(), invalid_type);
    EXPECT_EQ(config.getErrorList().back(), conversionTo("NOPE"));
    EXPECT_EQ(table.getConversions(), (Conversions{{"RED", "ON"}}));
    EXPECT_FALSE(table.isValid());
    EXPECT_TRUE(table.getValueTable().empty());

    // The next resolution renews both.
    ASSERT_TRUE(table.removeConversion("not there"));
    EXPECT_TRUE(table.isValid());
    EXPECT_EQ(table.getValueTable(), (Table{{0, 1}}));

    // From elements are checked against tFrom; HEX is not there, so the pair is dropped as before.
    EXPECT_EQ(table.addConversion("HEX", "ON").getErrorCode(), invalid_type);
    EXPECT_EQ(config.getErrorList().back(), conversionFrom("HEX"));
    EXPECT_EQ(table.getConversions(), (Conversions{{"RED", "ON"}}));

    ASSERT_TRUE(table.addConversion("BLUE", "DIM"));
    ASSERT_TRUE(table.removeConversion("RED"));
    EXPECT_EQ(table.getConversions(), (Conversions{{"BLUE", "DIM"}}));
    // After BLUE to DIM is added and RED is removed, only BLUE (2) to DIM (5) is left.
    EXPECT_EQ(table.getValueTable(), (Table{{2, 5}}));
}

TEST_F(EnumTableTest, ResolveReportsEveryBadEntry)
{
    // The NoCheck setters store texts without consulting the model and add no messages; only a
    // repeated from name is still refused.
    ASSERT_TRUE(table.setEnumsNoCheck("tFrom", "tTo"));
    ASSERT_TRUE(table.setDefaultNoCheck("OFF"));
    ASSERT_TRUE(table.addConversionNoCheck("BLUE", "ON"));
    ASSERT_TRUE(table.addConversionNoCheck("GREEN", "BAD"));
    ASSERT_TRUE(table.addConversionNoCheck("NOPE", "NIX"));
    ASSERT_TRUE(table.addConversionNoCheck("RED", "DIM"));
    EXPECT_EQ(table.addConversionNoCheck("RED", "ON").getErrorCode(), invalid_arg);

    // resolve walks the conversions in key order (BLUE, GREEN, NOPE, RED) and keeps going after an
    // error. It reports each bad side, from before to, as the two NOPE messages show.
    EXPECT_EQ(table.resolve().getErrorCode(), invalid_type);
    EXPECT_EQ(config.getErrorList(),
              (Errors{conversionTo("BAD"), conversionFrom("NOPE"), conversionTo("NIX")}));
    EXPECT_FALSE(table.isValid());
    // Entries before the first bad one stay; later good ones are not entered.
    EXPECT_EQ(table.getValueTable(), (Table{{2, 1}}));
    // After this failed resolution the default value reads 0.
    EXPECT_EQ(table.getDefaultValue(), 0);
}

TEST_F(EnumTableTest, LaterEntryWinsForSharedValues)
{
    prepare();
    ASSERT_TRUE(table.addConversion("GREEN", "ON"));
    ASSERT_TRUE(table.addConversion("DUP", "DIM")); // DUP sorts before GREEN
    // DUP and GREEN share from-value 1. Conversions are entered in key order, so GREEN's ON (1)
    // overwrites DUP's DIM (5).
    EXPECT_EQ(table.getValueTable(), (Table{{1, 1}}));
}

TEST_F(EnumTableTest, Evaluate)
{
    prepare();
    ASSERT_TRUE(table.addConversion("RED", "ON"));
    ASSERT_TRUE(table.addConversion("BLUE", "DIM"));
    // A second setDefault replaces the first.
    ASSERT_TRUE(table.setDefault("OFF"));
    ASSERT_TRUE(table.setDefault("DIM"));
    // GREEN is not listed; the default is DIM (5), except where said.
    const double infinity = std::numeric_limits<double>::infinity();
    // -0.5 and -0.99 land on key 0 (RED, giving ON = 1). Every other case gives DIM = 5, either
    // through BLUE's entry or through the default. 1 and -1 are not listed, NaN and the infinities
    // have no key, and 2^63 lies past the int64 range.
    const struct {
        double x;
        double expected;
    } cases[] = {
        {0.0, 1.0},
        {2.9, 5.0},
        {-0.5, 1.0},
        {-0.99, 1.0},
        {1.0, 5.0},
        {7.0, 5.0},
        {-1.0, 5.0},
        {std::nan(""), 5.0},
        {infinity, 5.0},
        {-infinity, 5.0},
        {1e300, 5.0},
        {-1e300, 5.0},
        {9223372036854775808.0, 5.0},
        {-9223372036854775808.0, 5.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.evaluate(c.x), c.expected) << c.x;
    }
}

TEST_F(EnumTableTest, ResolveWithoutOwner)
{
    // Without an owner there is no model to resolve against, so resolve gives invalid_state and
    // the flag drops.
    MapEnumTableTransformation orphan(nullptr, "o");
    EXPECT_EQ(orphan.resolve().getErrorCode(), invalid_state);
    EXPECT_FALSE(orphan.isValid());
}

TEST(MapTransformationTest, ResolveOfAPolynomialSucceeds)
{
    MapConfiguration config;
    MapPolynomTransformation polynomial(&config, "p");
    MapTransformationBase& base = polynomial;
    // resolve and isValid are reached through the base here. A polynomial resolves even with no
    // coefficients set, while an unconfigured table fails as in NewTable.
    EXPECT_TRUE(base.resolve());
    EXPECT_TRUE(base.isValid());

    MapEnumTableTransformation table(&config, "t");
    MapTransformationBase& table_base = table;
    EXPECT_EQ(table_base.resolve().getErrorCode(), invalid_type);
    EXPECT_FALSE(table_base.isValid());
}

TEST(MapTransformationTest, Equality)
{
    auto model = mapping_test::makeModel();
    MapConfiguration config(model);
    MapConfiguration other_config(model);

    MapPolynomTransformation p1(&config, "p"), p2(&other_config, "p"), p3(&config, "q");
    ASSERT_TRUE(p1.setCoefficients({"1", "2", "", "", "5"}));
    ASSERT_TRUE(p2.setCoefficients({"1.0", "2", "0", "", "5e0"}));
    ASSERT_TRUE(p3.setCoefficients({"1", "2", "", "", "5"}));
    // Polynomials compare by name and parsed coefficient values, not by text or owner, so "1.0",
    // "0" and "5e0" match "1", "" and "5".
    EXPECT_TRUE(p1.isEqual(p2));
    EXPECT_FALSE(p1.isEqual(p3)); // the name differs
    ASSERT_TRUE(p2.setCoefficients({"1", "2", "", "", "5.000001"}));
    // A difference of 0.000001 in e is enough to break equality.
    EXPECT_FALSE(p1.isEqual(p2));

    MapEnumTableTransformation t1(&config, "p"), t2(&config, "p");
    ASSERT_TRUE(t1.setEnums("tFrom", "tTo"));
    ASSERT_TRUE(t1.setDefault("ON"));
    ASSERT_TRUE(t1.addConversion("RED", "ON"));
    // Same default and conversions over other enumerations: equal.
    t2.setEnumsNoCheck("tA", "tB");
    t2.setDefaultNoCheck("ON");
    t2.addConversionNoCheck("RED", "ON");
    EXPECT_TRUE(t1.isEqual(t2));
    EXPECT_TRUE(t2.isEqual(t1));
    // A shared name does not make different kinds equal, in either order.
    EXPECT_FALSE(t1.isEqual(p1)); // same name, other kind
    EXPECT_FALSE(p1.isEqual(t1));
    t2.setDefaultNoCheck("OFF");
    EXPECT_FALSE(t1.isEqual(t2));
    t2.setDefaultNoCheck("ON");
    // One extra conversion breaks equality.
    t2.addConversionNoCheck("BLUE", "ON");
    EXPECT_FALSE(t1.isEqual(t2));
}

TEST(MapTransformationTest, CloneCopiesEveryFieldIndependently)
{
    MapConfiguration config(mapping_test::makeModel());
    MapEnumTableTransformation table(&config, "xf");
    ASSERT_TRUE(table.setEnums("tFrom", "tTo"));
    ASSERT_TRUE(table.setDefault("DIM"));
    ASSERT_TRUE(table.addConversion("RED", "ON"));
    ASSERT_FALSE(table.addConversion("BLUE", "NOPE")); // leaves the table invalid

    // clone is called through a const base reference, and the caller owns the object it returns.
    std::unique_ptr<MapTransformationBase> clone(static_cast<const MapTransformationBase&>(table).clone());
    auto* copy = dynamic_cast<MapEnumTableTransformation*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isEqual(table));
    EXPECT_EQ(copy->getName(), "xf");
    EXPECT_FALSE(copy->isValid());
    EXPECT_EQ(copy->getEnumFrom(), "tFrom");
    EXPECT_EQ(copy->getEnumTo(), "tTo");
    // The copy carries the resolved state as it was: the invalid flag, default value 5 and the
    // value table.
    EXPECT_EQ(copy->getDefaultValue(), 5);
    EXPECT_EQ(copy->getValueTable(), table.getValueTable());
    EXPECT_EQ(copy->evaluate(0.0), table.evaluate(0.0));

    // The copy has the same owner: its messages go to the same list.
    config.appendError("marker");
    EXPECT_FALSE(copy->setDefault("NOPE"));
    // There are three messages: the one from the refused BLUE to NOPE, the marker, and the one
    // from the copy's refused NOPE default.
    ASSERT_EQ(config.getErrorList().size(), 3u);
    EXPECT_EQ(config.getErrorList()[1], "marker");
    ASSERT_TRUE(copy->addConversion("BLUE", "OFF"));
    // Adding to the copy leaves the original's conversions as they were, so the two do not share
    // their maps.
    EXPECT_EQ(table.getConversions(), (Conversions{{"RED", "ON"}}));

    MapPolynomTransformation polynomial(&config, "p");
    ASSERT_TRUE(polynomial.setCoefficients({"1", "2", "3", "4", "5"}));
    std::unique_ptr<MapTransformationBase> polynomial_clone(polynomial.clone());
    ASSERT_NE(dynamic_cast<MapPolynomTransformation*>(polynomial_clone.get()), nullptr);
    EXPECT_TRUE(polynomial_clone->isEqual(polynomial));
    EXPECT_EQ(polynomial_clone->evaluate(2.0), 129.0);
}

TEST(MapTransformationFactoryTest, Create)
{
    MapConfiguration config;
    MapTransformationBase* created = nullptr;
    ASSERT_TRUE(MapTransformationFactory::create(&config, "p", "polynomial", created));
    // create returns the new object through the out pointer, and the caller takes ownership of it.
    std::unique_ptr<MapTransformationBase> polynomial(created);
    ASSERT_NE(dynamic_cast<MapPolynomTransformation*>(created), nullptr);
    EXPECT_EQ(created->getName(), "p");

    ASSERT_TRUE(MapTransformationFactory::create(&config, " t ", "enum_table", created));
    std::unique_ptr<MapTransformationBase> table(created);
    ASSERT_NE(dynamic_cast<MapEnumTableTransformation*>(created), nullptr);
    // The name is stored verbatim, blanks included.
    EXPECT_EQ(created->getName(), " t ");
    EXPECT_TRUE(config.getErrorList().empty());

    const std::string message = "Invalid transformation type (expected <polynomial> or <enum_table>)";
    // The type text must match exactly: a change in case, extra blanks or an empty text all fail.
    for (const std::string kind : {"Polynomial", " polynomial", "enum_table ", "ENUM_TABLE", ""}) {
        MapTransformationBase* untouched = polynomial.get();
        EXPECT_EQ(MapTransformationFactory::create(&config, "x", kind, untouched).getErrorCode(),
                  invalid_arg)
            << kind;
        // On failure the out pointer keeps its old value.
        EXPECT_EQ(untouched, polynomial.get()) << kind;
        EXPECT_EQ(config.getErrorList().back(), message) << kind;
    }
    // Five refusals give five messages; the two successful calls added none.
    EXPECT_EQ(config.getErrorList().size(), 5u);
}
