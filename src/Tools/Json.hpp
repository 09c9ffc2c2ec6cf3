#pragma once
/// A small JSON writer for the driver's one-line outputs.

#include <string>
#include <vector>

namespace vyra::json {

std::string quote(const std::string& s);
std::string number(double v);

/// Builds one object, keys in the order added.
class Object {
public:
    Object& raw(const std::string& key, const std::string& jsonValue);
    Object& str(const std::string& key, const std::string& v) { return raw(key, quote(v)); }
    Object& num(const std::string& key, double v) { return raw(key, number(v)); }
    Object& null(const std::string& key) { return raw(key, "null"); }
    Object& boolean(const std::string& key, bool v) { return raw(key, v ? "true" : "false"); }
    std::string text() const { return "{" + vBody + "}"; }

private:
    std::string vBody;
};

std::string list(const std::vector<std::string>& jsonValues);
std::string stringList(const std::vector<std::string>& values);

} // namespace vyra::json
