// The address helpers of the HTTP callers: the joining of a base address
// with a path and its query parameters, the encoding of a query parameter
// value and of a form field, and the query parameters of a URL as a list.
//
//   CombinerUrl(u"https://ent.fr/cas/?a=1"_qs, u"/login?b=2"_qs);   // "https://ent.fr/cas/login?a=1&b=2"
//   u"service="_qs + CoderUrlParametre(adresse);                    // "https%3A%2F%2F..."
//   TypeParametresUrl p;
//   p.DecoderUrl(u"https://h/?a=1&b=2"_qs);                          // a=1, b=2
//   p.EnChaine();                                                    // "?a=1&b=2"
//
// Plain functions of texts: reentrant, nothing decoded, nothing checked.
#pragma once

#include <QList>
#include <QString>

namespace orvane {

// One query parameter, as written in the URL (not decoded).
struct TypeParametreUrl {
  QString nom;
  QString valeur;
  bool operator==(const TypeParametreUrl&) const = default;
};

// The query parameters of URLs, in order of first appearance. A parameter
// is "?" or "&", a name running to the next "=" (across "&"), "=" and a
// value that is not empty; anything else is not a parameter.
struct TypeParametresUrl {
  QList<TypeParametreUrl> Liste;

  // Empties the list and adds the URL's parameters.
  void DecoderUrl(const QString& url);
  // Adds the URL's parameters: a name already there (compared without
  // regard to case, the latest first) takes the new value, another is
  // appended. Returns a copy of the list.
  QList<TypeParametreUrl> Ajouter(const QString& url);
  // "?" name "=" value, then "&" name "=" value for each further pair; "" for no pair.
  QString EnChaine() const;
};

// The base without its query; unless parametresSeuls, the second text's
// path (its text before "?") appended with exactly one "/" between them.
// The query parameters of both then follow as one query ("?" before the
// first name=value pair, "&" between pairs; a name present in both keeps
// its first place with the second's value, names compared without regard
// to case: TypeParametresUrl), one trailing "/" of the address being
// removed before it.
QString CombinerUrl(const QString& base, const QString& second, bool parametresSeuls = false);

// The text percent-encoded as UTF-8 bytes for use as one query parameter
// value: every byte but the letters, digits, "-", ".", "_" and "~" becomes
// "%XX" (upper case), and a blank "+". Reserved characters ("&", "=", "+",
// "/", ":", "?", "#", "%") are encoded, so the value stays one value.
QString CoderUrlParametre(const QString& texte);

// The text percent-encoded as UTF-8 bytes as a URI component, for the
// fields of form-encoded bodies: every byte but the letters, digits and
// "-_.!~*'()" becomes "%XX" (upper case), and a blank "+".
QString CoderUrlComposant(const QString& texte);

}  // namespace orvane
