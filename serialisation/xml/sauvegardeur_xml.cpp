/*
 * Stores a property tree as XML under a DOM node and reads it back. Writing goes through a level
 * in its sorted order and adds one child element per property: the tag gives the kind, an
 * attribute the name, and the value sits in a second attribute or, for strings, sets and blobs, in
 * the element's text. Reading walks the children, turns each tag back into a kind, builds a holder
 * for the value and hands it to the tree. Sub-trees recurse in both directions through EcrireXML
 * and LireXML, which run a temporary saver on the child element. A value that cannot be converted
 * raises, which ends the whole read.
 */
#include "serialisation/xml/sauvegardeur_xml.h"

#include "foundation/text/chaines.h"
#include "foundation/text/echappements.h"
#include "serialisation/xml/entiers_texte.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QLocale>

#include <cmath>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <memory>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(STagTypeInconnu, "Tag de type inconnu : %s");
OV_TEXTE_RESSOURCE(SEntierIncorrectXml, "'%s' n'est pas une valeur entière correcte");
OV_TEXTE_RESSOURCE(SCardinalHorsLimites, "'%s' n'est pas une valeur cardinale correcte (0 à 4294967295)");
OV_TEXTE_RESSOURCE(SReelIncorrect, "'%s' n'est pas une valeur en virgule flottante correcte");
OV_TEXTE_RESSOURCE(SBooleenIncorrect, "'%s' n'est pas une valeur booléenne correcte");

using TypeValeurProp = TProprietes::TypeValeurProp;

// The tags, indexed by the kind's ordinal.
const QString kTags[] = {u"Integer"_qs, u"Cardinal"_qs,   u"Int64"_qs, u"Double"_qs, u"String"_qs,
                         u"Boolean"_qs, u"Proprietes"_qs, u"Set"_qs,   u"Blob"_qs,   u"TDateTime"_qs};
// Shared by Ecrire and Lire; changing either name makes documents already stored unreadable.
const QString kNom = u"nom"_qs;
const QString kVal = u"val"_qs;

// Case matters here, unlike in property names. "Extended" is accepted on reading as a second tag
// for doubles, but Ecrire writes only the tags of kTags. On false, type is left unset.
bool TrouverType(const QString& tag, TProprietes::TypeTypeProp& type) {
  if (tag == u"Extended"_qs) {
    type = TProprietes::tvDouble;
    return true;
  }
  // The bound is the last ordinal, so a kind added after tvTDateTime needs both a new tag and a
  // new bound.
  for (int i = 0; i <= TProprietes::tvTDateTime; ++i) {
    if (kTags[i] == tag) {
      type = static_cast<TProprietes::TypeTypeProp>(i);
      return true;
    }
  }
  return false;
}

int64_t LireEntier(const QString& texte, int64_t minimum, int64_t maximum) {
  int64_t valeur = 0;
  if (!EssayerLireEntierTexte(texte, minimum, maximum, valeur)) throw EConvertError(SEntierIncorrectXml, {texte});
  return valeur;
}

// The C locale keeps the decimal point independent of the user's settings. valeur is overwritten
// even on failure, so the result must be tested first.
bool EssayerLireReel(const QString& texte, double& valeur) {
  QLocale c = QLocale::c();
  // Without this, "1,234" would be accepted as 1234.
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  valeur = c.toDouble(texte, &ok);
  return ok;
}

double LireReel(const QString& texte) {
  double valeur = 0;
  if (!EssayerLireReel(texte, valeur)) throw EConvertError(SReelIncorrect, {texte});
  return valeur;
}

// A number (non-zero is true) or the words true and false in any case.
bool LireBooleen(const QString& texte) {
  int64_t entier = 0;
  if (EssayerLireEntierTexte(texte, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), entier)) {
    return entier != 0;
  }
  // Reached by texts such as "0.5", which counts as true because it is not zero.
  double reel = 0;
  if (EssayerLireReel(texte, reel)) return reel != 0;
  if (texte.compare(u"true"_qs, Qt::CaseInsensitive) == 0) return true;
  if (texte.compare(u"false"_qs, Qt::CaseInsensitive) == 0) return false;
  throw EConvertError(SBooleenIncorrect, {texte});
}

int ValeurChiffreHexa(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

// Decodes pairs of digits into the buffer until it is full, the text ends or
// a pair is not two hexadecimal digits; the rest of the buffer is left alone.
void DecoderHexa(const QString& texte, uint8_t* tampon, qsizetype taille) {
  // Requiring both digits of a pair means that a last odd digit is ignored: "ABC" yields the
  // single byte 171 (10 * 16 + 11).
  for (qsizetype i = 0; i < taille && 2 * i + 1 < texte.size(); ++i) {
    const int fort = ValeurChiffreHexa(texte[2 * i]);
    const int faible = ValeurChiffreHexa(texte[2 * i + 1]);
    if (fort < 0 || faible < 0) return;
    tampon[i] = static_cast<uint8_t>(fort * 16 + faible);
  }
}

// An XML parser delivers line breaks as a single LF, hence the conversion to CRLF; a string stored
// with bare LF does not come back identical. In hexadecimal text a line break stops DecoderHexa.
QString TexteElement(const TNoeudDom& element) {
  return AjusterFinsDeLigne(TXMLUtils::ValeurTexte(element, QString(), QString()), TTextLineBreakStyle::tlbsCRLF);
}

// The holder of the value that the element describes.
std::unique_ptr<TProprietes::TValeurProp> LireValeur(const TNoeudDom& element, TProprietes::TypeTypeProp type) {
  using P = TProprietes;
  const QString val = TXMLUtils::ValeurAttribut(element, kVal);
  switch (type) {
    case P::tvInteger:
      return std::make_unique<P::TValeurProp>(TypeValeurProp(static_cast<int32_t>(
          LireEntier(val, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))));
    case P::tvCardinal: {
      // Read over the full 64-bit range first, so that 4294967296 or -1 gets the message stating
      // the cardinal limits, while "abc" gets the integer one.
      const int64_t valeur = LireEntier(val, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
      if (valeur < 0 || valeur > std::numeric_limits<uint32_t>::max()) throw EConvertError(SCardinalHorsLimites, {val});
      return std::make_unique<P::TValeurProp>(TypeValeurProp(static_cast<uint32_t>(valeur)));
    }
    case P::tvInt64:
      return std::make_unique<P::TValeurProp>(
          TypeValeurProp(LireEntier(val, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max())));
    case P::tvDouble: return std::make_unique<P::TValeurProp>(TypeValeurProp(LireReel(val)));
    case P::tvTDateTime: return std::make_unique<P::TValeurProp>(TypeValeurProp::DeDateTime(LireReel(val)));
    case P::tvBoolean: return std::make_unique<P::TValeurProp>(TypeValeurProp(LireBooleen(val)));
    case P::tvString: return std::make_unique<P::TValeurProp>(TypeValeurProp(TexteElement(element)));
    case P::tvSet: {
      // Starts zeroed, so a short text simply leaves the remaining values out of the set: "05"
      // gives the values 0 and 2.
      P::TypeByteSet ensemble{};
      DecoderHexa(TexteElement(element), ensemble.data(), static_cast<qsizetype>(ensemble.size()));
      return std::unique_ptr<P::TValeurProp>(
          P::TValeurProp::CreateSet(static_cast<int32_t>(ensemble.size()), ensemble.data()));
    }
    case P::tvBlob: {
      const QString texte = TexteElement(element);
      // VTaille is 32-bit, so the byte count must be checked before the cast below.
      if (texte.size() / 2 > std::numeric_limits<int32_t>::max())
        throw EConvertError(SEntierIncorrectXml, {texte.left(16)});
      const auto taille = static_cast<int32_t>(texte.size() / 2);
      // SeraFinalise stays false, so the holder takes this buffer over instead of copying it; it
      // must not be freed here.
      TypeValeurProp temporaire;
      temporaire.TypeProp = P::tvBlob;
      temporaire.VBuffer = P::AllouerBloc(taille);
      temporaire.VTaille = taille;
      DecoderHexa(texte, temporaire.VBuffer, taille);
      return std::make_unique<P::TValeurProp>(temporaire);
    }
    case P::tvProprietes: {
      // Held by a unique_ptr so that a failure deeper down frees the partly read sub-tree; it is
      // released only once complete, for the holder to own.
      auto sousArbre = std::make_unique<P>();
      TSauvegardeurXML::LireXML(*sousArbre, element);
      return std::make_unique<P::TValeurProp>(TypeValeurProp(sousArbre.release()));
    }
  }
  throw EExceptionSauvegardeurXML(STagTypeInconnu, {element.localName()});
}

}  // namespace

// Keeps 15 significant digits, so neighbouring doubles can give the same text: 0.1 + 0.2 is
// written as 0.3. Negative zero becomes "0".
QString TSauvegardeurXML::ReelEnTexte(double valeur) {
  if (std::isnan(valeur)) return u"NAN"_qs;
  if (std::isinf(valeur)) return valeur > 0 ? u"INF"_qs : u"-INF"_qs;
  if (valeur == 0) return u"0"_qs;
  // d.dddddddddddddde±XX: the 15 significant digits and the exponent.
  char tampon[48];
  // to_chars writes no terminator, so one byte is kept back for it.
  const auto fin = std::to_chars(tampon, tampon + sizeof tampon - 1, valeur, std::chars_format::scientific, 14).ptr;
  *fin = '\0';
  QString chiffres;
  const char* p = tampon;
  const bool negatif = *p == '-';
  if (negatif) ++p;
  for (; *p && *p != 'e'; ++p) {
    if (*p != '.') chiffres += QChar::fromLatin1(*p);
  }
  // p stands on the 'e', which is always present since NaN and infinities returned earlier; atoi
  // accepts the sign, as in "+03".
  const int exposant10 = std::atoi(p + 1);
  while (chiffres.size() > 1 && chiffres.endsWith(u'0')) chiffres.chop(1);
  // Scientific beyond 15 integer digits or below 1E-4.
  const int positionVirgule = exposant10 + 1;
  QString r = negatif ? u"-"_qs : QString();
  // 1E15 has its point at position 16 and is written "1E15"; 0.00001 has it at -4 and becomes
  // "1E-5".
  if (positionVirgule > 15 || positionVirgule < -3) {
    r += chiffres.left(1);
    if (chiffres.size() > 1) r += u'.' + chiffres.mid(1);
    r += u'E' + QString::number(exposant10);
  } else if (positionVirgule <= 0) {
    // For 0.00012 the digits are "12" and the position is -3, which gives "0." + "000" + "12".
    r += u"0."_qs + QString(-positionVirgule, u'0') + chiffres;
  } else if (chiffres.size() <= positionVirgule) {
    // 1500 has the digits "15" and position 4, so two zeros are put back.
    r += chiffres + QString(positionVirgule - chiffres.size(), u'0');
  } else {
    // 1234.5 has the digits "12345" and position 4, hence "1234" + "." + "5".
    r += chiffres.left(positionVirgule) + u'.' + chiffres.mid(positionVirgule);
  }
  return r;
}

void TSauvegardeurXML::Ecrire(const TProprietes& props) {
  for (int32_t i = 0; i < props.NbProprietes(); ++i) {
    QString nom;
    TypeValeurProp v;
    // v shares the tree's sub-tree or buffer, so it must not be finalised here.
    props.GetPropNumero(i, nom, v);
    const TNoeudDom element = TXMLUtils::AjouterNoeudFils(FNode, kTags[v.TypeProp]);
    QString val;
    switch (v.TypeProp) {
      case TProprietes::tvInteger: val = QString::number(v.VInteger); break;
      case TProprietes::tvCardinal: val = QString::number(v.VCardinal); break;
      case TProprietes::tvInt64: val = QString::number(v.VInt64); break;
      case TProprietes::tvDouble: val = ReelEnTexte(v.VDouble); break;
      case TProprietes::tvTDateTime: val = ReelEnTexte(v.VTDateTime); break;
      // LireBooleen takes any non-zero number as true, so -1 reads back correctly.
      case TProprietes::tvBoolean: val = v.VBoolean ? u"-1"_qs : u"0"_qs; break;
      case TProprietes::tvString: TXMLUtils::AffecterTexte(element, v.AsString()); break;
      case TProprietes::tvProprietes:
        // A null sub-tree leaves an element without children, which reads back as an empty
        // sub-tree.
        if (v.VProprietes) EcrireXML(*v.VProprietes, element);
        break;
      case TProprietes::tvSet: TXMLUtils::AffecterTexte(element, OctetsEnHexa(v.VSet.data(), v.VSet.size())); break;
      case TProprietes::tvBlob: TXMLUtils::AffecterTexte(element, OctetsEnHexa(v.VBuffer, v.VTaille)); break;
    }
    TXMLUtils::AffecterAttribut(element, kNom, nom);
    // val stays empty for strings, sets, blobs and sub-trees, whose content is in the element
    // itself.
    if (!val.isEmpty()) TXMLUtils::AffecterAttribut(element, kVal, val);
  }
}

// The tree is emptied first, so after an exception it holds just the properties read before the
// failing one. An unknown tag raises rather than being skipped, hence the constant 0.
int32_t TSauvegardeurXML::Lire(TProprietes& props) {
  props.Vider();
  for (TNoeudDom fils = FNode.firstChild(); fils; fils = fils.nextSibling()) {
    TProprietes::TypeTypeProp type;
    if (!TrouverType(fils.localName(), type)) throw EExceptionSauvegardeurXML(STagTypeInconnu, {fils.localName()});
    std::unique_ptr<TProprietes::TValeurProp> valeur = LireValeur(fils, type);
    // SetValeur owns the holder even when it raises, so releasing it here leaks nothing. With
    // false, a name repeated on the level, even in another case, is refused; a dotted name is
    // treated as a path and creates sub-trees.
    props.SetValeur(TXMLUtils::ValeurAttribut(fils, kNom), valeur.release(), false);
  }
  return 0;
}

void TSauvegardeurXML::EcrireXML(const TProprietes& props, const TNoeudDom& node) {
  TSauvegardeurXML sauvegardeur(node);
  sauvegardeur.Ecrire(props);
}

// Empties props before filling it, as Lire does, so it cannot be used to merge a node into an
// existing tree.
int32_t TSauvegardeurXML::LireXML(TProprietes& props, const TNoeudDom& node) {
  TSauvegardeurXML sauvegardeur(node);
  return sauvegardeur.Lire(props);
}

}  // namespace orvane
