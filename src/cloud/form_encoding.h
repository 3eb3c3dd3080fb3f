// The encodings of the cloud service's requests: the form body of a POST
// (application/x-www-form-urlencoded over an exact byte set) and the Base64
// of a file's lines.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelmorant {

// The fields of one form, sent in this order: (name, value).
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes byte by byte: every byte below 33 or above 126, and each of
// " # % & + / : ; < = > ? @ [ \ ] ^ _ ` { | } ~, becomes "%" and two
// upper-case hexadecimal digits; every other byte stays as it is. The service
// decodes exactly this set, so it is not the RFC 3986 one (which keeps "_"
// and "~" and encodes "!" or "*").
std::string PercentEncodeForm(std::string_view bytes);

// name=value pairs, both percent-encoded, joined by "&" in the given order;
// an empty value gives "name=".
std::string EncodeForm(const FormFields& fields);

// RFC 4648 Base64, standard alphabet, "=" padding.
std::string Base64Encode(std::string_view bytes);

// The file's content as the service takes it: the bytes split into lines
// (at CR LF, LF or CR, no empty line after a final break), each line with
// CR LF appended encoded in Base64 on its own, the encodings concatenated
// without separators (so padding may stand inside the result). The bytes are
// sent as the file holds them, in whatever code page. An empty file gives "".
std::string EncodeFileContent(std::string_view fileBytes);

}  // namespace pelmorant
