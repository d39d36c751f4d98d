#pragma once

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <firebreath/APITypes.h>
#include <firebreath/DeclaredScriptClass.h>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace FB
{

/// The script value "undefined" (what a default-constructed variant holds).
struct FBVoid
{
};

/// The script value null.
struct FBNull
{
};

namespace detail
{
template <class T> struct is_boost_shared_ptr : std::false_type
{
};
template <class T> struct is_boost_shared_ptr<boost::shared_ptr<T>> : std::true_type
{
};
template <class T> struct is_std_vector : std::false_type
{
};
template <class T, class A> struct is_std_vector<std::vector<T, A>> : std::true_type
{
};
template <class T> struct is_std_optional : std::false_type
{
};
template <class T> struct is_std_optional<std::optional<T>> : std::true_type
{
};
template <class T> struct is_string_map : std::false_type
{
};
template <class T, class C, class A>
struct is_string_map<std::map<std::string, T, C, A>> : std::true_type
{
};
template <class T> inline constexpr bool always_false = false;

// True when T is a class derived from Base other than JSAPI and JSObject themselves and other
// than a declared scripting class; those are tested first so that the check never needs them
// complete.
template <class Base, class T>
inline constexpr bool is_object_subclass =
    std::conjunction_v<std::negation<std::is_same<T, FB::JSAPI>>,
                       std::negation<std::is_same<T, FB::JSObject>>,
                       std::negation<is_declared_script_class<T>>,
                       std::is_class<T>,
                       std::is_base_of<Base, T>>;
} // namespace detail

/// A script value: undefined, null, boolean, number, string, scripting object, page object,
/// list or map. Copies share objects; everything else is copied.
class variant
{
public:
    /// What a variant holds.
    enum class Type
    {
        Empty,
        Null,
        Bool,
        Int,
        Int64,
        Double,
        String,
        JSAPI,
        JSObject,
        List,
        Map
    };

    variant() = default;
    variant(FBVoid) {}
    variant(FBNull) : m_value(FBNull{}) {}
    variant(std::nullptr_t) : m_value(FBNull{}) {}
    variant(bool value) : m_value(value) {}

    /// Integers up to 32 bits are held as int, wider ones as a 64-bit integer.
    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    variant(T value)
    {
        if constexpr (sizeof(T) < sizeof(int) || (sizeof(T) == sizeof(int) && std::is_signed_v<T>))
        {
            m_value = static_cast<int>(value);
        }
        else
        {
            m_value = static_cast<std::int64_t>(value);
        }
    }

    template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    variant(T value) : m_value(static_cast<double>(value))
    {
    }

    /// An enumeration is held as its integer value.
    template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    variant(T value) : variant(static_cast<std::underlying_type_t<T>>(value))
    {
    }

    variant(const char* value) : m_value(std::string(value)) {}
    /// Raw pointers are no script values (they would silently become booleans).
    template <class T> variant(T*) = delete;
    variant(std::string value) : m_value(std::move(value)) {}

    /// A scripting object; an empty pointer becomes null.
    variant(const JSAPIPtr& object)
    {
        if (object)
        {
            m_value = object;
        }
        else
        {
            m_value = FBNull{};
        }
    }

    /// A scripting object of a JSAPI subclass.
    template <class T, std::enable_if_t<detail::is_object_subclass<FB::JSAPI, T>, int> = 0>
    variant(const boost::shared_ptr<T>& object) : variant(JSAPIPtr(object))
    {
    }

    /// A scripting object of a class the file may only declare (DeclaredScriptClass).
    template <class T, std::enable_if_t<detail::is_declared_script_class<T>::value, int> = 0>
    variant(const boost::shared_ptr<T>& object) : variant(DeclaredScriptClass<T>::object(object))
    {
    }

    /// A page object; an empty pointer becomes null.
    variant(const JSObjectPtr& object)
    {
        if (object)
        {
            m_value = object;
        }
        else
        {
            m_value = FBNull{};
        }
    }

    /// A page object of a JSObject subclass.
    template <class T, std::enable_if_t<detail::is_object_subclass<FB::JSObject, T>, int> = 0>
    variant(const boost::shared_ptr<T>& object) : variant(JSObjectPtr(object))
    {
    }

    variant(VariantList list) : m_value(std::move(list)) {}
    variant(VariantMap map) : m_value(std::move(map)) {}

    /// A list whose elements are each made a variant.
    template <class T, std::enable_if_t<!std::is_same_v<T, variant>, int> = 0>
    variant(const std::vector<T>& values)
    {
        VariantList list;
        list.reserve(values.size());
        for (const auto& value : values)
        {
            list.emplace_back(value);
        }
        m_value = std::move(list);
    }

    /// An empty optional becomes null.
    template <class T> variant(const std::optional<T>& value)
    {
        if (value)
        {
            *this = variant(*value);
        }
        else
        {
            m_value = FBNull{};
        }
    }

    /// What the variant holds.
    Type type() const { return static_cast<Type>(m_value.index()); }

    /// Name of the held type for messages ("empty", "null", "bool", "int", "int64", "double",
    /// "string", "JSAPI", "JSObject", "list", "map").
    const char* typeName() const;

    /// True when the variant holds "undefined".
    bool empty() const { return type() == Type::Empty; }

    /// True when the variant holds null.
    bool is_null() const { return type() == Type::Null; }

    /// Makes the variant "undefined".
    void reset() { m_value = FBVoid{}; }

    /// True when the held value is exactly of type T; for a pointer to a JSAPI or JSObject
    /// subclass, when the held object is of that class.
    template <class T> bool is_of_type() const;

    /// The held value itself when it is exactly of type T (one of the held types).
    /// Throws bad_variant_cast for any other type.
    template <class T> const T& cast() const
    {
        if (const T* value = std::get_if<T>(&m_value))
        {
            return *value;
        }
        throw bad_variant_cast(std::string("cannot cast ") + typeName() + " to the held type");
    }

    /// The value converted to T as a page would expect: numbers to one another, booleans,
    /// numeric strings, arrays to vectors, objects to pointers of their class (an object of
    /// another class, or null, gives an empty pointer). Throws bad_variant_cast when there is
    /// no such conversion.
    template <class T> T convert_cast() const;

    /// Held boolean, number (non-zero), or "true"/"false"/"1"/"0"; empty and null give false.
    bool toBool() const;
    /// Held number (doubles truncated toward zero), boolean or numeric string.
    std::int64_t toInt64() const;
    /// Held number, boolean or numeric string.
    double toDouble() const;
    /// Held string, or the text of a number or boolean.
    std::string toString() const;
    /// Held scripting object; empty and null give an empty pointer.
    JSAPIPtr toJSAPI() const;
    /// Held page object; empty and null give an empty pointer.
    JSObjectPtr toJSObject() const;
    /// Most elements a page array may have when it converts to a list.
    static constexpr std::size_t maxListLength = 1000000;

    /// Held list, or the elements of a page array (its "length" and indexes). Throws
    /// bad_variant_cast when the array's length is not an integer from 0 to maxListLength.
    VariantList toList() const;
    /// Held map, or the properties of a page object.
    VariantMap toMap() const;

    /// True when both hold the same type and value (objects: the same object).
    bool equals(const variant& other) const;
    friend bool operator==(const variant& a, const variant& b) { return a.equals(b); }
    friend bool operator!=(const variant& a, const variant& b) { return !a.equals(b); }

private:
    [[noreturn]] void throwCannotConvert(const char* target) const;

    template <class T> T toIntegral() const
    {
        const std::int64_t value = toInt64();
        if constexpr (sizeof(T) < sizeof(std::int64_t) || std::is_signed_v<T>)
        {
            if (value < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                value > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
            {
                throwCannotConvert("an integer of that range");
            }
        }
        else if (value < 0)
        {
            throwCannotConvert("an unsigned integer");
        }
        return static_cast<T>(value);
    }

    std::variant<FBVoid,
                 FBNull,
                 bool,
                 int,
                 std::int64_t,
                 double,
                 std::string,
                 JSAPIPtr,
                 JSObjectPtr,
                 VariantList,
                 VariantMap>
        m_value;
};

template <class T> bool variant::is_of_type() const
{
    using D = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_same_v<D, FBVoid>)
    {
        return empty();
    }
    else if constexpr (std::is_same_v<D, FBNull>)
    {
        return is_null();
    }
    else if constexpr (std::is_same_v<D, JSAPIPtr> || std::is_same_v<D, JSObjectPtr>)
    {
        return std::holds_alternative<D>(m_value);
    }
    else if constexpr (detail::is_boost_shared_ptr<D>::value)
    {
        using E = typename D::element_type;
        if constexpr (std::is_base_of_v<FB::JSAPI, E>)
        {
            const JSAPIPtr* object = std::get_if<JSAPIPtr>(&m_value);
            return object && boost::dynamic_pointer_cast<E>(*object);
        }
        else
        {
            const JSObjectPtr* object = std::get_if<JSObjectPtr>(&m_value);
            return object && boost::dynamic_pointer_cast<E>(*object);
        }
    }
    else if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> ||
                       std::is_same_v<D, std::int64_t> || std::is_same_v<D, double> ||
                       std::is_same_v<D, std::string> || std::is_same_v<D, VariantList> ||
                       std::is_same_v<D, VariantMap>)
    {
        return std::holds_alternative<D>(m_value);
    }
    else
    {
        return false;
    }
}

template <class T> T variant::convert_cast() const
{
    using D = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (std::is_same_v<D, variant>)
    {
        return *this;
    }
    else if constexpr (std::is_same_v<D, bool>)
    {
        return toBool();
    }
    else if constexpr (std::is_integral_v<D>)
    {
        return toIntegral<D>();
    }
    else if constexpr (std::is_enum_v<D>)
    {
        return static_cast<D>(toIntegral<std::underlying_type_t<D>>());
    }
    else if constexpr (std::is_floating_point_v<D>)
    {
        return static_cast<D>(toDouble());
    }
    else if constexpr (std::is_same_v<D, std::string>)
    {
        return toString();
    }
    else if constexpr (std::is_same_v<D, JSAPIPtr>)
    {
        return toJSAPI();
    }
    else if constexpr (std::is_same_v<D, JSObjectPtr>)
    {
        return toJSObject();
    }
    else if constexpr (detail::is_boost_shared_ptr<D>::value)
    {
        using E = typename D::element_type;
        if constexpr (std::is_base_of_v<FB::JSAPI, E>)
        {
            return boost::dynamic_pointer_cast<E>(toJSAPI());
        }
        else
        {
            static_assert(std::is_base_of_v<FB::JSObject, E>,
                          "only pointers to JSAPI or JSObject classes convert");
            return boost::dynamic_pointer_cast<E>(toJSObject());
        }
    }
    else if constexpr (std::is_same_v<D, VariantList>)
    {
        return toList();
    }
    else if constexpr (std::is_same_v<D, VariantMap>)
    {
        return toMap();
    }
    else if constexpr (detail::is_std_vector<D>::value)
    {
        const VariantList list = toList();
        D result;
        result.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            try
            {
                result.push_back(list[i].convert_cast<typename D::value_type>());
            }
            catch (const bad_variant_cast& e)
            {
                throw bad_variant_cast("element " + std::to_string(i) + ": " + e.what());
            }
        }
        return result;
    }
    else if constexpr (detail::is_string_map<D>::value)
    {
        D result;
        for (const auto& [name, value] : toMap())
        {
            try
            {
                result.emplace(name, value.template convert_cast<typename D::mapped_type>());
            }
            catch (const bad_variant_cast& e)
            {
                throw bad_variant_cast("property " + name + ": " + e.what());
            }
        }
        return result;
    }
    else if constexpr (detail::is_std_optional<D>::value)
    {
        if (empty() || is_null())
        {
            return D();
        }
        return D(convert_cast<typename D::value_type>());
    }
    else
    {
        static_assert(detail::always_false<D>, "FB::variant has no conversion to this type");
    }
}

} // namespace FB
