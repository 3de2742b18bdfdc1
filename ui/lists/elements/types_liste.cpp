/*
 * Builds the typed cells of a list and the pictures they carry, turns a cell into its text, and
 * reads a typed text back as a cell. Each cell Create function sets a kind in FDrawCell and the
 * fields that kind uses; numbers, dates, times and durations share FValue, so only the kind tells
 * how to read it. ToString switches on the kind and keeps a non-empty text in FToString, which
 * later calls return as it is. InfosCellDepuisTexte goes the other way: it tries a number, a date,
 * a time, then a number with a foreign separator or a suffix, and falls back on plain text.
 */
#include "ui/lists/elements/types_liste.h"

#include "foundation/text/texte_html.h"
#include "foundation/values/custom_time.h"
#include "ui/html/document_html.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace orvane {

namespace {

// The most decimals a number text is written with (beyond, the digits are
// noise of the double and a huge count would only cost time).
constexpr int32_t kDecimalesMax = 18;

// Only the space and the tab count as blanks: a no-break space stays in the text, and the readers
// below then refuse it.
bool EstBlanc(QChar c) { return c == u' ' || c == u'\t'; }

// The result is a view into the caller's text, so it must not outlive that text.
QStringView SansBlancs(QStringView t) {
  while (!t.isEmpty() && EstBlanc(t.front())) t = t.mid(1);
  while (!t.isEmpty() && EstBlanc(t.back())) t.chop(1);
  return t;
}

// A whole unsigned number of ASCII digits.
bool LireEntier(QStringView t, int32_t& valeur) {
  t = SansBlancs(t);
  // Nine digits at most, so that the sum below cannot overflow an int32_t (999999999 fits). On a
  // refusal further down valeur may already hold the leading digits, so callers must test the
  // answer first.
  if (t.isEmpty() || t.size() > 9) return false;
  valeur = 0;
  for (QChar c : t) {
    if (c < u'0' || c > u'9') return false;
    valeur = valeur * 10 + (c.unicode() - u'0');
  }
  return true;
}

// A date of two or three numbers in the order of the short date pattern;
// two numbers are day and month of the current year, a two-digit year lies
// within 1950 .. 2049.
bool TexteEnDate(QStringView texte, const TFormatSettings& reglages, TDateTime& date) {
  // An empty separator cannot cut the text into its parts, so no text is a date then.
  if (reglages.DateSeparator.isEmpty()) return false;
  const QList<QStringView> parties = SansBlancs(texte).split(reglages.DateSeparator);
  if (parties.size() < 2 || parties.size() > 3) return false;
  std::array<int32_t, 3> nombres{};
  for (qsizetype i = 0; i < parties.size(); ++i)
    if (!LireEntier(parties[i], nombres[static_cast<size_t>(i)])) return false;
  // Only the order of the first d, m and y counts, in either case. With "MM/dd/yyyy", "3/14/25"
  // gives month 3, day 14 and year 25, which the century step below turns into 2025.
  const QString motif = reglages.ShortDateFormat.toLower();
  const qsizetype pj = motif.indexOf(u'd');
  const qsizetype pm = motif.indexOf(u'm');
  const qsizetype pa = motif.indexOf(u'y');
  int32_t jour = 0;
  int32_t mois = 0;
  int32_t annee = QDate::currentDate().year();
  if (pa >= 0 && pa < pj && pa < pm) {  // year first
    if (parties.size() == 3) {
      annee = nombres[0];
      mois = pm < pj ? nombres[1] : nombres[2];
      jour = pm < pj ? nombres[2] : nombres[1];
    } else {
      mois = pm < pj ? nombres[0] : nombres[1];
      jour = pm < pj ? nombres[1] : nombres[0];
    }
  } else {
    const bool moisDAbord = pm >= 0 && pj >= 0 && pm < pj;
    jour = moisDAbord ? nombres[1] : nombres[0];
    mois = moisDAbord ? nombres[0] : nombres[1];
    if (parties.size() == 3) annee = nombres[2];
  }
  // The test is on the length of the year as typed, not on its value: "49" becomes 2049 and "50"
  // becomes 1950, but "0049" stays year 49. The year is the first part when the pattern starts
  // with it, else the last one.
  if (parties.size() == 3 && parties[pa >= 0 && pa < pj && pa < pm ? 0 : 2].trimmed().size() <= 2)
    annee += annee < 50 ? 2000 : 1900;
  // Nothing above checks the ranges of day and month; that is left to the encoding, whose answer
  // is passed on.
  return TryEncodeDate(annee, mois, jour, date);
}

// A time of day: hours and minutes, optionally seconds, with the time separator.
bool TexteEnHeure(QStringView texte, const TFormatSettings& reglages, TDateTime& heure) {
  if (reglages.TimeSeparator.isEmpty()) return false;
  const QList<QStringView> parties = SansBlancs(texte).split(reglages.TimeSeparator);
  if (parties.size() < 2 || parties.size() > 3) return false;
  // The zeros stand for the seconds when only two parts are typed: "8:30" is encoded as 8, 30, 0.
  std::array<int32_t, 3> nombres{};
  for (qsizetype i = 0; i < parties.size(); ++i)
    if (!LireEntier(parties[i], nombres[static_cast<size_t>(i)])) return false;
  return TryEncodeTime(nombres[0], nombres[1], nombres[2], 0, heure);
}

// The number written with precision decimals and the decimal separator.
QString TexteNombre(double valeur, int32_t precision, const TFormatSettings& reglages) {
  // QString::number writes a point whatever the locale, which is why the separator is put in
  // afterwards. A negative precision counts as 0, and then there is no point to replace.
  QString t = QString::number(valeur, 'f', std::clamp(precision, 0, kDecimalesMax));
  const qsizetype point = t.indexOf(u'.');
  if (point >= 0) t.replace(point, 1, reglages.DecimalSeparator);
  return t;
}

// "%.2d": at least two digits, the sign before them.
QString DeuxChiffres(int64_t n) {
  const QString chiffres = QString::number(n < 0 ? -n : n).rightJustified(2, u'0');
  return n < 0 ? u"-"_qs + chiffres : chiffres;
}

}  // namespace

// --- TPictureInfo

TPictureInfo TPictureInfo::CreatePng(const QString& nomRessource, const QString& hint, TVerticalAlignment vAlign) {
  TPictureInfo p;
  p.FKind = pkPng;
  p.FText = nomRessource;
  p.FHint = hint;
  p.FVAlign = vAlign;
  p.FInfoChar = TypeInfoChar::Empty();
  return p;
}

// Takes no text or hint: FText and FHint keep their defaults, and the character to draw is in
// FInfoChar.
TPictureInfo TPictureInfo::CreateOrvaFont(const TypeInfoChar& infoChar, TVerticalAlignment vAlign) {
  TPictureInfo p;
  p.FKind = pkOrva;
  p.FVAlign = vAlign;
  p.FInfoChar = infoChar;
  return p;
}

TPictureInfo TPictureInfo::CreateShapeText(const QString& texte, TypeCharShape forme, const TCtrlColors& couleurs,
                                           TVerticalAlignment vAlign) {
  TPictureInfo p;
  p.FKind = pkShapeTxt;
  p.FText = texte;
  p.FShape = forme;
  p.FColors = couleurs;
  p.FVAlign = vAlign;
  return p;
}

// The shape and colours are used as in CreateShapeText, but the content goes into FInfoChar and
// FText stays at its default.
TPictureInfo TPictureInfo::CreateShapeOrvaFont(const TypeInfoChar& infoChar, TypeCharShape forme,
                                               const TCtrlColors& couleurs, TVerticalAlignment vAlign) {
  TPictureInfo p;
  p.FKind = pkShapeEF;
  p.FInfoChar = infoChar;
  p.FShape = forme;
  p.FColors = couleurs;
  p.FVAlign = vAlign;
  return p;
}

// --- TypeInfosCell

TypeInfosCell TypeInfosCell::DefaultInfoCell(const QRect& rectangle) {
  TypeInfosCell c;
  c.FCellRect = rectangle;
  return c;
}

TypeInfosCell TypeInfosCell::CreateStd(const QString& texte, TAlignment alignement, const QString& hint) {
  TypeInfosCell c;
  c.FDrawCell = dwTexte;
  c.FTexte = texte;
  c.FHint = hint;
  c.FTxtHAlign = alignement;
  return c;
}

TypeInfosCell TypeInfosCell::CreateNombre(double valeur, int32_t precision) {
  TypeInfosCell c;
  c.FDrawCell = dwNombre;
  c.FValue = valeur;
  c.FPrecision = precision;
  c.FTxtHAlign = kAlignementDroite;
  c.FFontStyle = fsBold;
  return c;
}

TypeInfosCell TypeInfosCell::CreateDate(TDateTime date, TypeDateTimeFormat format) {
  TypeInfosCell c;
  c.FDrawCell = dwDate;
  c.FValue = date;
  c.FDateFormat = format;
  c.FTxtHAlign = kAlignementCentre;
  return c;
}

TypeInfosCell TypeInfosCell::CreateTime(TDateTime heure) {
  TypeInfosCell c;
  c.FDrawCell = dwTime;
  c.FValue = heure;
  c.FTxtHAlign = kAlignementDroite;
  return c;
}

// The resource name is kept both in FNomRes and in the picture, and the hint both in FHintPng and
// in the picture; FHint is left alone. A change to one copy must be made to the other.
TypeInfosCell TypeInfosCell::CreateImage(const QString& nomRessource, TAlignment picHAlign, const QString& hint,
                                         TVerticalAlignment picVAlign, const QString& texte, TAlignment txtHAlign) {
  TypeInfosCell c;
  c.FDrawCell = dwImage;
  c.FTexte = texte;
  c.FNomRes = nomRessource;
  c.FSinglePictureInfo = TPictureInfo::CreatePng(nomRessource, hint, picVAlign);
  c.FSinglePicHAlign = picHAlign;
  c.FTxtHAlign = txtHAlign;
  c.FHintPng = hint;
  return c;
}

TypeInfosCell TypeInfosCell::CreateOrvaFontInfos(const TypeInfoChar& infoChar, TAlignment picHAlign,
                                                 TVerticalAlignment picVAlign, const QString& texte,
                                                 TAlignment txtHAlign) {
  TypeInfosCell c;
  c.FDrawCell = dwOrvaFont;
  c.FTexte = texte;
  c.FSinglePictureInfo = TPictureInfo::CreateOrvaFont(infoChar, picVAlign);
  c.FSinglePicHAlign = picHAlign;
  c.FTxtHAlign = txtHAlign;
  return c;
}

TypeInfosCell TypeInfosCell::CreateHtmlStd(const QString& html) {
  TypeInfosCell c;
  c.FDrawCell = dwHtml;
  c.FTexte = html;
  return c;
}

// FTexte stays empty here; ToHint takes the HTML from the document when there is one, else from
// FTexte.
TypeInfosCell TypeInfosCell::CreateHtmlCache(THtmlDocument* document) {
  TypeInfosCell c;
  c.FDrawCell = dwHtml;
  c.FHtmlDoc = document;
  return c;
}

// Starts from a number cell for its right alignment and bold style, then changes the kind. A
// non-empty origine is shown as it stands; otherwise the text is made from the number and the
// suffix: 12.5 with "kg" and one decimal gives "12,5 kg" where the comma is the decimal separator.
TypeInfosCell TypeInfosCell::CreateValTexte(double valeur, const QString& suffixe, const QString& origine,
                                            int32_t precision) {
  TypeInfosCell c = CreateNombre(valeur, precision);
  c.FDrawCell = dwValTexte;
  c.FSuffix = suffixe;
  c.FTexte = origine;
  return c;
}

// Without a tool, ToString writes hours and minutes itself.
TypeInfosCell TypeInfosCell::CreateDuree(TypeDuree duree, IOutilDureeCP* outil) {
  TypeInfosCell c;
  c.FDrawCell = dwDuree;
  c.FValue = duree;
  c.FIOutilDuree = outil;
  c.FTxtHAlign = kAlignementDroite;
  return c;
}

// FAvecFormatDuree is what makes ToString ask the tool for this form instead of its current one;
// without a tool the form has no effect.
TypeInfosCell TypeInfosCell::CreateDureeAvecFormat(TypeDuree duree, IOutilDureeCP* outil,
                                                   TypeFormatDureeEnChaine format) {
  TypeInfosCell c = CreateDuree(duree, outil);
  c.FAvecFormatDuree = true;
  c.FFormatDuree = format;
  return c;
}

TypeInfosCell TypeInfosCell::CreateTel(const QString& prefixe, const QString& numero) {
  TypeInfosCell c;
  c.FDrawCell = dwTel;
  c.FPrefix = prefixe;
  c.FTexte = numero;
  return c;
}

TypeInfosCell TypeInfosCell::CreateMail(const QString& adresse) {
  TypeInfosCell c;
  c.FDrawCell = dwMail;
  c.FTexte = adresse;
  return c;
}

TypeInfosCell TypeInfosCell::CreateLink(const QString& lien) {
  TypeInfosCell c;
  c.FDrawCell = dwLink;
  c.FTexte = lien;
  return c;
}

TypeInfosCell TypeInfosCell::CreateCoche(TypeCocheSelec coche, bool cocheFille) {
  TypeInfosCell c;
  c.FDrawCell = dwCoche;
  c.FTypeCoche = coche;
  c.FCocheFille = cocheFille;
  c.FTxtHAlign = kAlignementCentre;
  return c;
}

TypeInfosCell TypeInfosCell::CreateTotal(double valeur, int32_t precision, TypeTotalStyle style) {
  TypeInfosCell c = CreateNombre(valeur, precision);
  c.FDrawCell = dwTotal;
  c.FTotalStyle = style;
  return c;
}

// Phone, mail and link cells silently keep the style they have.
void TypeInfosCell::SetFontStyle(TFontStyles style) {
  if (FDrawCell == dwTel || FDrawCell == dwMail || FDrawCell == dwLink) return;
  FFontStyle = style;
}

QString TypeInfosCell::ToString() {
  // Only numbers read the regional settings, whose reading costs.
  const bool avecReglages =
      FToString.isEmpty() && (FDrawCell == dwNombre || (FDrawCell == dwValTexte && FTexte.isEmpty()));
  static const TFormatSettings kSansReglages;
  // The empty settings are passed only to kinds whose case does not read them. A new kind that
  // writes a number must be added to the condition above, or its text would be made without the
  // regional separators.
  return avecReglages ? ToString(ReglagesRegionauxPartages()) : ToString(kSansReglages);
}

QString TypeInfosCell::ToString(const TFormatSettings& reglages) {
  // The kept text is not tied to the settings that made it: a second call with other settings
  // returns the first text. An empty text is not kept in effect, since this test makes it be
  // worked out again.
  if (!FToString.isEmpty()) return FToString;
  QString t;
  switch (FDrawCell) {
    case dwTexte:
    case dwMail:
    case dwLink: t = FTexte; break;
    case dwNombre: t = TexteNombre(FValue, FPrecision, reglages); break;
    case dwDate: t = std::isfinite(FValue) ? DateEnChaine(FValue, FDateFormat) : QString(); break;
    case dwTime: t = std::isfinite(FValue) ? FormaterHeureMinutes(FValue) : QString(); break;
    case dwDuree:
      if (FIOutilDuree) {
        t = FAvecFormatDuree ? FIOutilDuree->DureeEnChaineSelonFormat(FValue, FFormatDuree)
                             : FIOutilDuree->DureeEnChaine(FValue);
      } else {
        // Whole minutes to the nearest: a day fraction such as 95/1440 is
        // a hair below 95 minutes in floating point.
        const int64_t minutes = DureeEnNombreDUnites(FValue, 1440);
        // For 95 minutes, 95 / 60 is 1 and 95 % 60 is 35, hence "01" and "35". Hours do not wrap
        // at a day: 1500 minutes give 25 hours.
        t = DeuxChiffres(minutes / 60) + TCustomTime::SeparateurHeure() + DeuxChiffres(minutes % 60);
      }
      break;
    case dwValTexte:
      if (!FTexte.isEmpty()) {
        t = FTexte;
      } else {
        t = TexteNombre(FValue, FPrecision, reglages);
        if (!FSuffix.isEmpty()) t += u" "_qs + FSuffix;
      }
      break;
    case dwTel: t = u"("_qs + FPrefix + u") "_qs + FTexte; break;
    // Kinds without a case, such as ticks, images and HTML, have an empty text.
    default: break;
  }
  FToString = t;
  return t;
}

QString TypeInfosCell::ToHint() {
  // HTML cells are handled here because ToString gives them no text.
  if (FDrawCell == dwHtml) return MarquerTexteHTML(FHtmlDoc ? FHtmlDoc->HTMLString() : FTexte, 0);
  return ToString();
}

// --- Typed texts

bool EstSeparateurNombre(QChar c, const TFormatSettings& reglages) {
  if (c == u',' || c == u'.' || c == u';') return true;
  // Only the low bytes of the two characters are compared, so characters far apart can match: with
  // "/" (0x2F) as date separator, U+202F counts as a separator too.
  const auto basOctet = [](QChar x) { return x.unicode() & 0xFFu; };
  const auto egal = [&](const QString& separateur) {
    return !separateur.isEmpty() && basOctet(separateur.front()) == basOctet(c);
  };
  return egal(reglages.DecimalSeparator) || egal(reglages.DateSeparator);
}

// Checks the syntax by hand and copies the text into ASCII with a point as separator, then lets
// strtod convert it. valeur is written only on success.
bool TexteEnNombre(QStringView texte, QChar separateurDecimal, double& valeur) {
  const QStringView t = SansBlancs(texte);
  std::string ascii;
  ascii.reserve(static_cast<size_t>(t.size()));
  qsizetype i = 0;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ascii += static_cast<char>(t[i++].unicode());
  int32_t chiffres = 0;
  const auto lireChiffres = [&] {
    int32_t n = 0;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
      ascii += static_cast<char>(t[i++].unicode());
      ++n;
    }
    return n;
  };
  chiffres += lireChiffres();
  if (i < t.size() && t[i] == separateurDecimal) {
    ++i;
    ascii += '.';
    chiffres += lireChiffres();
  }
  // One digit on either side of the separator is enough: "5," and ",5" pass where the comma is the
  // separator, while "-" or "," alone does not.
  if (chiffres == 0) return false;
  if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ascii += static_cast<char>(t[i++].unicode());
    if (lireChiffres() == 0) return false;
  }
  if (i != t.size()) return false;
  char* fin = nullptr;
  const double v = std::strtod(ascii.c_str(), &fin);
  // A number too large for a double, such as "1e999", becomes infinite in strtod and is refused
  // here.
  if (fin != ascii.c_str() + ascii.size() || !std::isfinite(v)) return false;
  valeur = v;
  return true;
}

TypeInfosCell InfosCellDepuisTexte(const QString& texte) {
  return InfosCellDepuisTexte(texte, ReglagesRegionauxCourants());
}

TypeInfosCell InfosCellDepuisTexte(const QString& texte, const TFormatSettings& reglages) {
  if (texte.isEmpty()) return TypeInfosCell();
  TypeInfosCell resultat = TypeInfosCell::CreateStd(texte, kAlignementGauche, QString());
  // A text that starts with a blank or a plus sign therefore stays plain text, even if
  // TexteEnNombre could read it.
  if (!texte.front().isDigit() && texte.front() != u'-') return resultat;
  const QChar decimal = reglages.DecimalSeparator.isEmpty() ? QChar(u'.') : reglages.DecimalSeparator.front();
  const qsizetype longueur = texte.size();

  double valeur = 0;
  // The order settles texts that fit several readers: where the point is both decimal and date
  // separator, "12.5" is the number and not a date.
  if (TexteEnNombre(texte, decimal, valeur)) {
    int32_t precision = 0;
    // With a comma as separator, "12,00" is whole and gets no decimals, "12,345" keeps three. A
    // fraction written without the separator, such as "1e-3", gets two.
    if (valeur != std::trunc(valeur)) {
      const qsizetype p = texte.indexOf(decimal);
      precision = p >= 0 ? static_cast<int32_t>(longueur - (p + 1)) : 2;
    }
    return TypeInfosCell::CreateNombre(valeur, precision);
  }
  TDateTime date = 0;
  if (TexteEnDate(texte, reglages, date)) return TypeInfosCell::CreateDate(date, dfAnnee4Digits);
  if (TexteEnHeure(texte, reglages, date)) return TypeInfosCell::CreateTime(date);

  // Positions from 1: S the first non-digit after the first character, E the
  // second one (the length when there is none).
  qsizetype s = 0;
  qsizetype e = 0;
  // Starting at 1 keeps a leading minus from being taken for S. In "12.5 kg", S is 3 (the point)
  // and E is 5 (the space).
  for (qsizetype i = 1; i < longueur; ++i) {
    if (texte[i].isDigit()) continue;
    if (s == 0) {
      s = i + 1;
    } else {
      e = i + 1;
      break;
    }
  }
  if (s == 0) return resultat;
  if (e == 0) e = longueur;

  // The only foreign character is the last one. "12%" becomes the value 12 with the suffix "%";
  // "12." where the comma is the decimal separator becomes the number 12, E - S being 0. "-%" has
  // no digits before its end and stays text.
  if (s == longueur) {
    const QChar dernier = texte[s - 1];
    if (TexteEnNombre(QStringView(texte).left(s - 1), decimal, valeur)) {
      if (EstSeparateurNombre(dernier, reglages))
        return TypeInfosCell::CreateNombre(valeur, static_cast<int32_t>(e - s));
      return TypeInfosCell::CreateValTexte(valeur, QString(dernier), texte, 0);
    }
    return resultat;
  }
  // The character at S read as the decimal separator, for this reading only.
  if (TexteEnNombre(QStringView(texte).left(e), texte[s - 1], valeur)) {
    const auto precision = static_cast<int32_t>(e - s);
    if (e == longueur) return TypeInfosCell::CreateNombre(valeur, precision);
    // The text up to E was read with its final blank stripped, so "12.5 kg" gives 12.5 and the
    // suffix "kg", and the cell still shows the text as typed.
    return TypeInfosCell::CreateValTexte(valeur, texte.mid(e).trimmed(), texte, precision);
  }
  // Reached for instance by "12.5kg": the part up to E is "12.5k", which is not a number.
  return resultat;
}

}  // namespace orvane
