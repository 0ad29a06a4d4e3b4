#pragma once
// JSON text into a tree, through one parser. The library's own json::parse builds the tree through
// either of two parsers, with and without a callback for each value, and both end up in the
// browser build's download although the game never passes a callback. This drives the one
// without, with the same checks and the same errors.

#include <string>

#include <nlohmann/json.hpp>

namespace prowl {

// The tree of `text`, which must be one JSON value and nothing after it. Malformed text throws
// nlohmann::json::parse_error, as json::parse(text) does; with `throwOnError` false it gives a
// discarded value instead, as json::parse(text, nullptr, false) does.
inline nlohmann::json parseJson(const std::string& text, bool throwOnError = true) {
    namespace detail = nlohmann::detail;
    using Input = decltype(detail::input_adapter(text));
    nlohmann::json tree;
    detail::json_sax_dom_parser<nlohmann::json> builder(tree, throwOnError);
    detail::parser<nlohmann::json, Input>(detail::input_adapter(text), nullptr, throwOnError, false)
        .sax_parse(&builder, true);
    if (builder.is_errored()) tree = nlohmann::json::value_t::discarded;
    return tree;
}

}  // namespace prowl
