// The address helpers of the HTTP callers: the joining of a base address
// with a path and its query parameters, and the encoding of one query
// parameter value.
//
//   CombinerUrl(u"https://ent.fr/cas/?a=1"_qs, u"/login?b=2"_qs);   // "https://ent.fr/cas/login?a=1&b=2"
//   u"service="_qs + CoderUrlParametre(adresse);                    // "https%3A%2F%2F..."
//
// Plain functions of texts: reentrant, nothing decoded, nothing checked.
#pragma once

#include <QString>

namespace orvane {

// The base without its query; unless parametresSeuls, the second text's
// path (its text before "?") appended with exactly one "/" between them.
// The query parameters of both then follow as one query ("?" before the
// first name=value pair, "&" between pairs; a name present in both keeps
// its first place with the second's value, names compared without regard
// to case), one trailing "/" of the address being removed before it. A
// parameter is "?" or "&", a name running to the next "=" (across "&"),
// "=" and a value that is not empty; anything else is not a parameter.
QString CombinerUrl(const QString& base, const QString& second, bool parametresSeuls = false);

// The text percent-encoded as UTF-8 bytes for use as one query parameter
// value: every byte but the letters, digits, "-", ".", "_" and "~" becomes
// "%XX" (upper case), and a blank "+". Reserved characters ("&", "=", "+",
// "/", ":", "?", "#", "%") are encoded, so the value stays one value.
QString CoderUrlParametre(const QString& texte);

}  // namespace orvane
