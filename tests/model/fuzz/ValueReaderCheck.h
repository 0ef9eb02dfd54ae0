// The properties the XML/RDF value reader keeps for any input text, checked by the
// fuzz target and, over the seed corpus, by the tests.
#pragma once

#include <string>
#include <string_view>

// An empty text when every property holds, else what failed.
std::string CheckValueReader(std::string_view input);
