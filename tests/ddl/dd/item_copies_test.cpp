// Copies and moves of model items: each copy owns its sub-items, indexes them
// itself and carries no watchers.

#include "definition_recorder.h"

#include <ddl/dd/dd.h>

#include <gtest/gtest.h>

namespace ddl_model_test {
namespace {

using ddl::dd::Error;
using ddl::dd::OptionalSize;
using ddl::dd::Version;

/// Records what an owner's model subject announces.
template <typename T>
struct ModelWatcher : ModelObserverUtility<T, ModelEventCode> {
    // Attaches this watcher through the ModelSubjectUtility base of T. The static_cast picks that
    // base, so T must derive from ModelSubjectUtility<T, ModelEventCode>. Each test declares its
    // watcher after the watched item, so the watcher is destroyed first.
    explicit ModelWatcher(T& watched) : subject(watched)
    {
        static_cast<ModelSubjectUtility<T, ModelEventCode>&>(subject).attachObserver(this);
    }
    // Detaches through the stored reference. The watched item must therefore still be alive when
    // the watcher goes out of scope.
    ~ModelWatcher() override
    {
        static_cast<ModelSubjectUtility<T, ModelEventCode>&>(subject).detachObserver(this);
    }
    // Stores each announcement as "code:info". For example, code 6 with info "type_name" becomes
    // "6:type_name". The tests compare the whole vector, so the order and number of announcements
    // both matter.
    void modelChanged(ModelEventCode code, T&, const std::string& info) override
    {
        seen.push_back(std::to_string(code) + ":" + info);
    }
    // Held by reference and never reseated. A watcher keeps watching the object it was built on,
    // even after that object is assigned to or moved from.
    T& subject;
    // Empty until the subject announces something. An empty vector is how the tests prove that a
    // copy reports nothing to the source's watchers.
    std::vector<std::string> seen;
};

// Two elements with distinct names, "a" and "b". The tests rename "a" and then use "b" to provoke
// a name clash inside a copy.
StructType makeStruct()
{
    return StructType("s", "1", OptionalSize(), "", Version::version_4_1,
                      {StructType::Element("a", "tUInt8"), StructType::Element("b", "tUInt8")});
}

TEST(ItemCopiesTest, StructTypeCopyHasItsOwnElementsAndIndex)
{
    StructType source = makeStruct();
    // The watcher is attached before the copy is made. If a copy took over watchers, the renaming
    // in the copy would show up in source_watcher.seen.
    ModelWatcher<StructType> source_watcher(source);
    StructType copy(source);
    // Renames through the copy's own container. The copy's name index must drop "a" and take "z",
    // while the source's index keeps "a".
    copy.getElements().access("a")->setName("z");

    EXPECT_TRUE(source.getElements().contains("a"));
    EXPECT_FALSE(source.getElements().contains("z"));
    EXPECT_TRUE(copy.getElements().contains("z"));
    EXPECT_FALSE(copy.getElements().contains("a"));
    // A rename replaces the entry under the new name instead of adding one, so the copy still
    // holds two entries.
    EXPECT_EQ(copy.getNamedContainer().size(), 2u);
    // The renamed element keeps its place at the front; renaming does not reorder the elements.
    EXPECT_EQ((*copy.getElements().begin())->getName(), "z");
    EXPECT_TRUE(source_watcher.seen.empty());

    // Clashes inside the copy are checked by the copy.
    EXPECT_THROW(copy.getElements().access("b")->setName("z"), Error);

    // Starts with another name and its own watcher. This shows that assignment replaces the
    // content but keeps the target's watchers.
    StructType assigned("t");
    ModelWatcher<StructType> assigned_watcher(assigned);
    assigned = source;
    EXPECT_EQ(assigned.getName(), "s");
    EXPECT_TRUE(assigned.getElements().contains("b"));
    assigned.getElements().access("b")->setTypeName("x");
    // Exactly one entry is recorded. The assignment itself produces no recorded announcement; only
    // the later type-name change on the assigned copy does.
    EXPECT_EQ(assigned_watcher.seen, (std::vector<std::string>{"6:type_name"}));
    // The source element "b" is untouched, so the assignment copied the elements rather than
    // sharing them.
    EXPECT_EQ(source.getElements().get("b")->getTypeName(), "tUInt8");
}

TEST(ItemCopiesTest, StructTypeMoveLeavesNoStaleIndex)
{
    StructType source = makeStruct();
    // The pointer is taken before the move, so it can be compared with what the moved-to type
    // hands out afterwards.
    const auto element = source.getElements().get("a");
    StructType moved(std::move(source));
    // The same element object is found under the same name. The move carries the elements and
    // their index across instead of copying them.
    EXPECT_EQ(moved.getElements().get("a"), element);
    // The moved-from source answers lookups with no match (get returns nullptr) rather than
    // pointing into the moved-to index.
    EXPECT_FALSE(source.getElements().contains("a"));
    EXPECT_EQ(source.getElements().get("a"), nullptr);
    // The watcher is attached only after the move, so every announcement it sees comes from the
    // moved-to object.
    ModelWatcher<StructType> watcher(moved);
    moved.getElements().access("a")->setName("y");
    EXPECT_TRUE(moved.getElements().contains("y"));
    // A rename produces two announcements in this order: code 7 with the old name, then code 6
    // with the changed field "name".
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"7:a", "6:name"}));

    StructType target("t");
    // Move assignment into a target that already has a name must also leave the source without the
    // renamed element.
    target = std::move(moved);
    EXPECT_TRUE(target.getElements().contains("y"));
    EXPECT_EQ(moved.getElements().get("y"), nullptr);
}

// The moved type takes the index of its elements along; the source starts a
// new one. With more elements than an index searches in turn.
TEST(ItemCopiesTest, StructTypeMoveTakesTheIndexAlong)
{
    StructType source("s");
    // Adds forty elements named "e0" to "e39". Each name is distinct, so no add clashes.
    for (int i = 0; i < 40; ++i) {
        source.getElements().add(StructType::Element("e" + std::to_string(i), "tUInt8"));
    }
    StructType moved(std::move(source));
    EXPECT_EQ(moved.getNamedContainer().size(), 40u);
    EXPECT_EQ(moved.getElements().get("e39")->getName(), "e39");
    // The rename must update the index that the move took along, not one left behind in the
    // source.
    moved.getElements().access("e7")->setName("seven");
    EXPECT_TRUE(moved.getElements().contains("seven"));
    EXPECT_FALSE(moved.getElements().contains("e7"));
    // The moved-from source has no elements left.
    EXPECT_TRUE(source.getNamedContainer().empty());
    // Adding "e7" to the source succeeds. The source's new index is independent of the moved one,
    // which no longer has "e7" after the rename.
    source.getElements().add(StructType::Element("e7", "tUInt8"));
    EXPECT_TRUE(source.getElements().contains("e7"));
    EXPECT_EQ(source.getNamedContainer().size(), 1u);
    // The source's add does not reach the moved type, which still holds forty elements.
    EXPECT_EQ(moved.getNamedContainer().size(), 40u);
}

TEST(ItemCopiesTest, StreamCopyAndMove)
{
    // Two struct entries, "a" and "b", both of type "st". The copy renames "a" and later clashes
    // on "b".
    Stream source("s", "st", "", {Stream::Struct("a", "st"), Stream::Struct("b", "st")});
    Stream copy(source);
    // The rename goes through the copy, so only the copy's entries and index change.
    copy.getStructs().access("a")->setName("z");
    EXPECT_TRUE(source.getStructs().contains("a"));
    EXPECT_TRUE(copy.getStructs().contains("z"));
    EXPECT_TRUE(copy.getStructs().contains("b"));

    Stream moved(std::move(copy));
    // The moved-from stream is left with an empty name and finds nothing under the name it held.
    EXPECT_EQ(copy.getName(), "");
    EXPECT_EQ(copy.getStructs().get("z"), nullptr);
    EXPECT_TRUE(moved.getStructs().contains("z"));
    // The moved-to stream still checks names: renaming "b" to the existing "z" throws Error.
    EXPECT_THROW(moved.getStructs().access("b")->setName("z"), Error);

    // Equal entries are added once, different entries of one name clash.
    EXPECT_EQ(Stream("s", "st", "", {Stream::Struct("a", "st"), Stream::Struct("a", "st")}).getStructs().getSize(),
              1u);
    // The same name with a different type is a clash, so the constructor throws Error.
    EXPECT_THROW(Stream("s", "st", "", {Stream::Struct("a", "st"), Stream::Struct("a", "other")}), Error);
}

TEST(ItemCopiesTest, EnumTypeCopyReportsToItself)
{
    EnumType source("e", "tUInt8", {KeyValuePair("a", "1")});
    // The watcher on the source is attached before copying. It must stay empty, because the copy
    // reports only to watchers attached to the copy.
    ModelWatcher<EnumType> source_watcher(source);
    EnumType copy(source);
    ModelWatcher<EnumType> copy_watcher(copy);
    copy.getElements().access("a")->setValue("2");
    EXPECT_EQ(source.getElements().get("a")->getValue(), "1");
    EXPECT_TRUE(source_watcher.seen.empty());
    // Changing a value through the copy gives exactly one announcement on the copy's watcher: code
    // 6 with the field name "value".
    EXPECT_EQ(copy_watcher.seen, (std::vector<std::string>{"6:value"}));

    EnumType moved(std::move(copy));
    ModelWatcher<EnumType> moved_watcher(moved);
    moved.getElements().add(KeyValuePair("b", "3"));
    // Adding an element gives code 4 with the new element's name. It reaches the watcher attached
    // after the move.
    EXPECT_EQ(moved_watcher.seen, (std::vector<std::string>{"4:b"}));
    // Two pairs with the key "a" and different values clash, so construction throws Error.
    EXPECT_THROW(EnumType("e", "t", {KeyValuePair("a", "1"), KeyValuePair("a", "2")}), Error);
}

TEST(ItemCopiesTest, StreamMetaTypeCopyAndMove)
{
    // One property "a" whose second text is read back through getType.
    StreamMetaType source("m", "1", "p", {KeyValuePair("a", "x")});
    StreamMetaType copy(source);
    copy.getProperties().access("a")->setType("y");
    // Setting the type through the copy leaves the source's property at "x".
    EXPECT_EQ(source.getProperties().get("a")->getType(), "x");

    StreamMetaType moved(std::move(copy));
    // After the move, the moved-from meta type has an empty name, an empty version and no
    // properties.
    EXPECT_EQ(copy.getName(), "");
    EXPECT_EQ(copy.getVersion(), "");
    EXPECT_EQ(copy.getProperties().getSize(), 0u);
    ModelWatcher<StreamMetaType> watcher(moved);
    moved.getProperties().access("a")->setName("b");
    // The rename on the moved-to meta type announces the old name with code 7 first, then "name"
    // with code 6, just as for struct elements.
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"7:a", "6:name"}));
}

TEST(ItemCopiesTest, HeaderCopyHasItsOwnDeclarations)
{
    // One extension declaration "k" with value "v". Both the copy test and the self-assignment
    // test below use it.
    Header source(Version::version_4_0, "me", "", "", "", {KeyValuePair("k", "v")});
    Header copy(source);
    // Watchers go on both headers after copying. Only the copy's watcher should record the change
    // made through the copy.
    ModelWatcher<Header> copy_watcher(copy);
    ModelWatcher<Header> source_watcher(source);
    copy.getExtDeclarations().access("k")->setValue("w");
    EXPECT_EQ(source.getExtDeclarations().get("k")->getValue(), "v");
    EXPECT_EQ(copy.getLanguageVersion(), Version::version_4_0);
    EXPECT_EQ(copy_watcher.seen, (std::vector<std::string>{"6:value"}));
    EXPECT_TRUE(source_watcher.seen.empty());

    // Assigning a header to itself keeps its declarations.
    source = source;
    // Self-assignment must not drop the declarations.
    EXPECT_TRUE(source.getExtDeclarations().contains("k"));
}

TEST(ItemCopiesTest, DataTypeFromTexts)
{
    // Texts in this order: name, bit size, description, array size, unit, min, max, default
    // alignment. Each getter below checks its position.
    const DataType full({"t", "16", "d", "3", "u", "0", "9", "8"});
    EXPECT_EQ(full.getName(), "t");
    EXPECT_EQ(full.getBitSize(), 16u);
    EXPECT_EQ(full.getDescription(), "d");
    EXPECT_EQ(full.getArraySize(), OptionalSize(3));
    EXPECT_EQ(full.getUnitName(), "u");
    EXPECT_EQ(full.getMin(), "0");
    EXPECT_EQ(full.getMax(), "9");
    EXPECT_EQ(full.getDefaultAlignment(), OptionalSize(8));

    const DataType odd_alignment({"t", "16", "", "1", "", "", "", "3"});
    // An alignment text of "3" comes back as 255. This is the same value that element defaults use
    // and that isValidAlignment rejects below.
    EXPECT_EQ(odd_alignment.getDefaultAlignment(), OptionalSize(255));
    // With only a name and a bit size, the array size and the alignment stay unset.
    const DataType short_list({"t", "8"});
    EXPECT_FALSE(short_list.getArraySize().isValid());
    EXPECT_FALSE(short_list.getDefaultAlignment().isValid());

    try {
        // A single text is too few, so construction throws Error with the message checked below.
        DataType({"t"});
        FAIL() << "no error";
    }
    catch (const Error& error) {
        EXPECT_STREQ(error.what(), "DataType::DataType: to view arguments");
    }
    // A bit size that is not a number throws std::invalid_argument rather than Error.
    EXPECT_THROW(DataType({"t", "eight"}), std::invalid_argument);
}

TEST(ItemCopiesTest, TypeCopiesKeepTheirLayoutInformation)
{
    DataDefinition model;
    // A 16-bit type with array size 1 and a default alignment of 2. Both elements of "s" use it,
    // one directly and one through the enum.
    model.getDataTypes().add(DataType("tUInt16", 16, "", OptionalSize(1), "", "", "", OptionalSize(2)));
    model.getEnumTypes().add(EnumType("e", "tUInt16", {KeyValuePair("a", "1")}));
    model.getStructTypes().add(StructType("s", "1", OptionalSize(), "", Version::version_4_1,
                                          {StructType::Element("a", "tUInt16"), StructType::Element("b", "e")}));
    const auto enum_type = model.getEnumTypes().access("e");
    // The enum's layout information is built from the enum and the model, so its bit size comes
    // from the underlying tUInt16.
    enum_type->setInfo(std::make_shared<ddl::dd::TypeInfo>(*enum_type, model));
    const auto struct_type = model.getStructTypes().access("s");
    struct_type->setInfo(std::make_shared<ddl::dd::TypeInfo>());
    // The struct's information starts empty and is filled by update, which the all_elements flag
    // extends to every element.
    struct_type->getInfo<ddl::dd::TypeInfo>()->update(*struct_type, model, ddl::dd::TypeInfo::all_elements);
    // The struct is 4 bytes: "a" is a 2-byte tUInt16 at byte 0, and "b" is the enum over tUInt16
    // at byte 2.
    ASSERT_EQ(struct_type->getInfo<ddl::dd::TypeInfo>()->getTypeByteSize(), 4u);

    // Copies get their own copy of the information.
    const EnumType enum_copy(*enum_type);
    ASSERT_NE(enum_copy.getInfo<ddl::dd::TypeInfo>(), nullptr);
    // The copy has information, but in a different object than the source's, so changing one does
    // not change the other.
    EXPECT_NE(enum_copy.getInfo<ddl::dd::TypeInfo>(), enum_type->getInfo<ddl::dd::TypeInfo>());
    EXPECT_EQ(enum_copy.getInfo<ddl::dd::TypeInfo>()->getTypeBitSize(), 16u);

    StructType struct_copy(*struct_type);
    ASSERT_NE(struct_copy.getInfo<ddl::dd::TypeInfo>(), nullptr);
    EXPECT_NE(struct_copy.getInfo<ddl::dd::TypeInfo>(), struct_type->getInfo<ddl::dd::TypeInfo>());
    EXPECT_EQ(struct_copy.getInfo<ddl::dd::TypeInfo>()->getTypeByteSize(), 4u);
    // The per-element information is copied as well. Each element gets its own object with the
    // same positions.
    for (const auto& name : {"a", "b"}) {
        const auto* source_info = struct_type->getElements().get(name)->getInfo<ddl::dd::ElementTypeInfo>();
        const auto* copy_info = struct_copy.getElements().get(name)->getInfo<ddl::dd::ElementTypeInfo>();
        ASSERT_NE(copy_info, nullptr) << name;
        EXPECT_NE(copy_info, source_info) << name;
        // Position 0 is the first array item, so this compares where each element starts in
        // memory.
        EXPECT_EQ(copy_info->getDeserializedBytePos(0), source_info->getDeserializedBytePos(0)) << name;
    }

    // An assignment from a source without information keeps the target's.
    StructType assigned(*struct_type);
    const StructType without_information("t");
    // The right-hand side has no layout information, and the assignment must not clear the
    // target's.
    assigned = without_information;
    EXPECT_NE(assigned.getInfo<ddl::dd::TypeInfo>(), nullptr);
    // An element or a data type copied on its own carries nothing.
    const StructType::Element element(*struct_type->getElements().get("a"));
    // An element copied on its own, outside a struct copy, has no element layout information.
    EXPECT_EQ(element.getInfo<ddl::dd::ElementTypeInfo>(), nullptr);
}

TEST(ItemCopiesTest, ElementDefaults)
{
    const StructType::Element element("a", "t");
    // An element built with only a name and a type has alignment 255, which isValidAlignment does
    // not accept.
    EXPECT_EQ(element.getAlignment(), 255u);
    EXPECT_FALSE(ddl::dd::isValidAlignment(element.getAlignment()));
    EXPECT_EQ(element.getByteOrder(), ddl::dd::ByteOrder::little_endian);
    EXPECT_FALSE(element.getBytePos().isValid());
    // An array size left unset reads as 1 through getArraySizeValue.
    EXPECT_EQ(element.getArraySize().getArraySizeValue(), 1u);

    // Listed as byte position, byte order, bit position. The missing fourth entry leaves the bit
    // count unset.
    const StructType::SerializedInfo from_list({4, 2, 3});
    EXPECT_EQ(from_list.getBytePos(), OptionalSize(4));
    EXPECT_EQ(from_list.getByteOrder(), ddl::dd::ByteOrder::big_endian);
    EXPECT_EQ(from_list.getBitPos(), OptionalSize(3));
    EXPECT_FALSE(from_list.getNumBits().isValid());
    // An empty list leaves the alignment at 255. With {8, 4}, the first entry, 8, becomes the
    // alignment.
    EXPECT_EQ(StructType::DeserializedInfo(std::vector<size_t>{}).getAlignment(), 255u);
    EXPECT_EQ(StructType::DeserializedInfo(std::vector<size_t>{8, 4}).getAlignment(), 8u);
}

TEST(ItemCopiesTest, ElementTextsSetClearedCopiedAndMoved)
{
    using Getter = const std::string& (StructType::Element::*)() const;
    using Setter = void (StructType::Element::*)(const std::string&);
    // One row per text field: its name, plus member pointers to its getter and setter, so each
    // field goes through the same checks.
    struct Text {
        const char* name;
        Getter get;
        Setter set;
    };
    const Text texts[] = {
        {"description", &StructType::Element::getDescription, &StructType::Element::setDescription},
        {"unit", &StructType::Element::getUnitName, &StructType::Element::setUnitName},
        {"comment", &StructType::Element::getComment, &StructType::Element::setComment},
        {"value", &StructType::Element::getValue, &StructType::Element::setValue},
        {"min", &StructType::Element::getMin, &StructType::Element::setMin},
        {"max", &StructType::Element::getMax, &StructType::Element::setMax},
        {"default", &StructType::Element::getDefault, &StructType::Element::setDefault},
        {"scale", &StructType::Element::getScale, &StructType::Element::setScale},
        {"offset", &StructType::Element::getOffset, &StructType::Element::setOffset},
    };
    // Every text from the constructor lands where its getter finds it.
    const StructType::Element full("a", "t", {}, {}, {}, "description", "comment", "unit", "value", "min", "max",
                                   "default", "scale", "offset");
    // The constructor was given each field's own name as its text, so each getter must return its
    // row's name. A swapped argument would fail here.
    for (const Text& text : texts) {
        EXPECT_EQ((full.*text.get)(), text.name) << text.name;
    }
    for (const Text& text : texts) {
        // A fresh element per field, with every text empty, so the other fields cannot leak into
        // the one under test.
        StructType::Element element("a", "t");
        EXPECT_EQ((element.*text.get)(), "") << text.name;
        (element.*text.set)("x");
        // A reference is kept so the check below can tell whether setting other texts moved this
        // text's storage.
        const std::string& stored = (element.*text.get)();
        // The other texts stay empty, and setting them keeps this one in place.
        for (const Text& other : texts) {
            // The field under test is skipped. Every other field must still be empty, and is then
            // set to its own name.
            if (other.get != text.get) {
                EXPECT_EQ((element.*other.get)(), "") << text.name << " " << other.name;
                (element.*other.set)(other.name);
            }
        }
        // The same address means the stored text was neither reallocated nor replaced while the
        // other fields were set.
        EXPECT_EQ(&(element.*text.get)(), &stored) << text.name;
        EXPECT_EQ(stored, "x") << text.name;
        // Copied before clearing, so the check below shows the copy holds its own text.
        const StructType::Element copy(element);
        EXPECT_EQ((copy.*text.get)(), "x") << text.name;
        (element.*text.set)("");
        EXPECT_EQ((element.*text.get)(), "") << text.name;
        EXPECT_EQ((copy.*text.get)(), "x") << text.name;
        // Moved after clearing. The moved element must keep the empty text and every other field's
        // name.
        StructType::Element moved(std::move(element));
        EXPECT_EQ((moved.*text.get)(), "") << text.name;
        for (const Text& other : texts) {
            if (other.get != text.get) {
                EXPECT_EQ((moved.*other.get)(), other.name) << text.name << " " << other.name;
            }
        }
    }
}

TEST(ItemCopiesTest, ElementEqualityLeavesOutDescriptionCommentAndDefault)
{
    // The reference element, with all texts empty. Each case differs from it in exactly one text.
    const StructType::Element plain("a", "t");
    const struct {
        const char* name;
        StructType::Element element;
        bool equal;
    } cases[] = {
        {"description", StructType::Element("a", "t", {}, {}, {}, "d"), true},
        {"comment", StructType::Element("a", "t", {}, {}, {}, "", "c"), true},
        {"unit", StructType::Element("a", "t", {}, {}, {}, "", "", "u"), false},
        {"value", StructType::Element("a", "t", {}, {}, {}, "", "", "", "v"), false},
        {"min", StructType::Element("a", "t", {}, {}, {}, "", "", "", "", "1"), false},
        {"max", StructType::Element("a", "t", {}, {}, {}, "", "", "", "", "", "1"), false},
        {"default", StructType::Element("a", "t", {}, {}, {}, "", "", "", "", "", "", "1"), true},
        {"scale", StructType::Element("a", "t", {}, {}, {}, "", "", "", "", "", "", "", "2"), false},
        {"offset", StructType::Element("a", "t", {}, {}, {}, "", "", "", "", "", "", "", "", "3"), false},
    };
    // Both orders are checked, so equality must be symmetric for every field.
    for (const auto& c : cases) {
        EXPECT_EQ(c.element == plain, c.equal) << c.name;
        EXPECT_EQ(plain == c.element, c.equal) << c.name;
    }
}

} // namespace
} // namespace ddl_model_test
