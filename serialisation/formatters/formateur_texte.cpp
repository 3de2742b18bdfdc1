/*
 * Writes values as text tokens and parses tokens back into typed values. Typed writes format their
 * value and hand it to EcrireTexte, where the header, the encoding and the stream write come
 * together; typed reads take their token from LireTexte, and numbers, Booleans and dates raise
 * EConvertError when it is malformed. TFormateurTexte puts each token on a line of its own and
 * keeps the current indentation between calls, so element openings and closings must balance. The
 * dump functions at the end run that formatter over a temporary memory stream and return the
 * resulting text.
 */
#include "serialisation/formatters/formateur_texte.h"

#include "foundation/base/format.h"
#include "foundation/text/echappements.h"
#include "foundation/text/encodage.h"
#include "foundation/values/date_time.h"
#include "serialisation/formatters/textes_formateurs.h"
#include "serialisation/metadata/formats_serialisation.h"

#include <QRegularExpression>
#include <QStringEncoder>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace orvane {

namespace {

// Each %s receives the rejected token. SDebordementEntier has no placeholder and is raised without
// arguments.
OV_TEXTE_RESSOURCE(SBooleenIncorrect, "'%s' n'est pas une valeur booléenne");
OV_TEXTE_RESSOURCE(SDebordementEntier, "Débordement d'entier");
OV_TEXTE_RESSOURCE(SNombreCaracteresIncorrect, "L'expression \"%s\" n'a pas le nombre de caractères attendu.");
OV_TEXTE_RESSOURCE(SEntierIncorrect, "'%s' n'est pas une valeur entière correcte");
OV_TEXTE_RESSOURCE(SReelIncorrect, "'%s' n'est pas une valeur en virgule flottante correcte");
OV_TEXTE_RESSOURCE(SDateHeureIncorrecte, "'%s' n'est pas une date-heure ISO 8601 correcte");

// The writers and the readers share these constants, so changing one changes both what is produced
// and what is accepted.
const QString kVrai = QStringLiteral("true");
const QString kFaux = QStringLiteral("false");
const QString kDateHeureNulle = QStringLiteral("0");
constexpr qsizetype kLongueurLigneBase64 = 76;

// The general format with at most 15 significant digits; the exponent, when
// one is needed, as "E", its sign when negative and its digits ("1E20", "1E-5").
QString DoubleEnTexte(double valeur) {
  if (std::isnan(valeur)) return QStringLiteral("NAN");
  if (std::isinf(valeur)) return valeur > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  char tampon[64];
  // Fifteen digits hide binary noise: 0.1 + 0.2 is written 0.3, not 0.30000000000000004, so the
  // last bits of a double may not survive a round trip. Sign, digits and exponent stay under 25
  // characters, so the buffer cannot run out.
  const auto r = std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::general, 15);
  QString texte = QString::fromLatin1(tampon, r.ptr - tampon);
  const qsizetype e = texte.indexOf(u'e');
  if (e < 0) return texte;
  QString exposant = texte.mid(e + 1);
  const bool negatif = exposant.startsWith(u'-');
  // to_chars always signs the exponent and pads it to two digits: from "1e-05" the sign is
  // remembered and removed, "05" shrinks to "5", and "1E-5" is reassembled. The loop leaves at
  // least one digit.
  if (exposant.startsWith(u'-') || exposant.startsWith(u'+')) exposant.remove(0, 1);
  while (exposant.size() > 1 && exposant.startsWith(u'0')) exposant.remove(0, 1);
  return texte.left(e) + u'E' + (negatif ? QStringLiteral("-") : QString()) + exposant;
}

QString DateHeureEnTexte(double valeur) {
  // 1e-12 of a day is less than a tenth of a microsecond, far below the millisecond written.
  // Midnight of 1899-12-30 therefore comes out as "0", not as a date.
  if (std::fabs(valeur) <= 1e-12) return kDateHeureNulle;
  const ChampsDateTime c = DecodeDateTime(valeur);
  QString texte = Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3d",
                         {c.annee, c.mois, c.jour, c.heure, c.minute, c.seconde, c.milliseconde});
  // Values count days, so the gap between local time and UTC times 1440 is the offset in minutes;
  // rounding absorbs the floating-point error. Two hours ahead gives 0.08333 * 1440 = 120, written
  // "+02:00".
  const long long minutes = std::llround((valeur - LocalEnUTC(valeur)) * 1440.0);
  if (minutes == 0) return texte + u'Z';
  // The sign is written apart, so both fields are taken from the absolute value: -210 gives 210 /
  // 60 = 3 and 210 % 60 = 30, hence "-03:30".
  const long long absolues = minutes < 0 ? -minutes : minutes;
  return texte + (minutes > 0 ? u'+' : u'-') + Format(u"%.2d:%.2d", {absolues / 60, absolues % 60});
}

// Date, then optionally the time (seconds and fraction optional) and the
// offset: "Z", "+hh", "+hhmm" or "+hh:mm".
const QRegularExpression& MotifIso8601() {
  // TexteEnDateHeure relies on the group numbers: 1 to 3 the date, 4 to 7 the time and its
  // fraction, 8 the whole offset, 9 its sign, 10 and 11 its hours and minutes. Adding a capturing
  // group shifts them. The pattern is compiled once, on first use.
  static const QRegularExpression motif(
      QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})"
                     "(?:T([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:[.,]([0-9]{1,9}))?)?)?"
                     "(Z|([+-])([0-9]{2})(?::?([0-9]{2}))?)?$"));
  return motif;
}

// Inverse of DateHeureEnTexte, with looser input: missing time fields count as zero, so a date
// alone means midnight. A fraction is padded, then cut to three digits: "5" becomes "500", and
// "1239" becomes "123", truncated rather than rounded.
double TexteEnDateHeure(const QString& texte) {
  if (texte == kDateHeureNulle) return 0;
  const QRegularExpressionMatch m = MotifIso8601().match(texte);
  if (!m.hasMatch()) throw EConvertError(SDateHeureIncorrecte, {texte});
  const auto champ = [&m](int n) { return m.capturedView(n).isEmpty() ? 0 : m.capturedView(n).toInt(); };
  // Milliseconds: the first three digits of the fraction.
  const int millisecondes = m.capturedView(7).isEmpty() ? 0 : (m.captured(7) + u"00"_qs).left(3).toInt();
  TDateTime jour;
  TDateTime heure;
  // The pattern only counts digits, so the ranges of the date and time fields are left to the two
  // encoders. The offset minutes pass through neither and are checked here.
  if (!TryEncodeDate(champ(1), champ(2), champ(3), jour) ||
      !TryEncodeTime(champ(4), champ(5), champ(6), millisecondes, heure) || champ(11) > 59)
    throw EConvertError(SDateHeureIncorrecte, {texte});
  // Before 1899-12-30 the time of day still counts forward from midnight.
  const TDateTime valeur = jour >= 0 ? jour + heure : jour - heure;
  // Without "Z" or an offset the text is taken as already local and is not converted.
  if (m.capturedView(8).isEmpty()) return valeur;
  // "Z" leaves groups 10 and 11 empty, hence an offset of 0. For 12:00+02:00 the offset is 120
  // minutes, and subtracting 120 / 1440 of a day gives 10:00 UTC, which is then converted to local
  // time.
  int decalage = champ(10) * 60 + champ(11);
  if (m.capturedView(9) == u"-") decalage = -decalage;
  return UTCEnLocal(valeur - decalage / 1440.0);
}

}  // namespace

// --- TCustomFormateurTexte ---

TCustomFormateurTexte::TCustomFormateurTexte(QStringConverter::Encoding encodage, TFluxMemoireTexte* flux,
                                             bool possedeFlux, const QString& entete)
    : TCustomFormateur(encodage, flux, possedeFlux), reglagesFormat_(QLocale::c()), entete_(entete) {
  // Affects LireDouble: with group separators rejected, "1,234" is an error instead of being read
  // as 1234.
  reglagesFormat_.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
}

// The header goes out with the first non-empty token, recognised by the stream standing at
// position 0; an empty token writes nothing, not even the header. Each token is encoded by itself,
// with no converter state carried to the next. A short or failed write ends in ErreurEcriture.
void TCustomFormateurTexte::EcrireTexte(const QString& jeton) {
  if (jeton.isEmpty()) return;
  const QString texte = Flux()->pos() == 0 ? entete_ + jeton : jeton;
  QByteArray octets;
  if (Encodage() == QStringConverter::Utf8) {
    octets = texte.toUtf8();
  } else {
    QStringEncoder encodeur(Encodage(), QStringConverter::Flag::Stateless);
    octets = encodeur.encode(texte);
  }
  if (Flux()->write(octets) != octets.size()) ErreurEcriture();
}

// Supplies no text at this level. All the typed reads below get their token from this method, so a
// format that is to be read back has to provide its own.
QString TCustomFormateurTexte::LireTexte() { return QString(); }

void TCustomFormateurTexte::EcrireBooleen(bool valeur) { EcrireTexte(valeur ? kVrai : kFaux); }

// The match is exact and case-sensitive: "True" or "1" raises EConvertError.
bool TCustomFormateurTexte::LireBooleen() {
  const QString texte = LireTexte();
  if (texte == kVrai) return true;
  if (texte == kFaux) return false;
  throw EConvertError(SBooleenIncorrect, {texte});
}

// Text that is not a number and a number outside the bounds raise different messages. For
// LireShortInt "abc" is incorrect, while "200" parses and then overflows 127. Digits too large
// even for 64 bits fail the parse itself, so they are reported as incorrect.
int64_t TCustomFormateurTexte::LireEntierSigne(int64_t minimum, int64_t maximum) {
  const QString texte = LireTexte();
  bool ok = false;
  const qlonglong valeur = QStringView(texte).toLongLong(&ok, 10);
  if (!ok) throw EConvertError(SEntierIncorrect, {texte});
  if (valeur < minimum || valeur > maximum) throw EConvertError(SDebordementEntier);
  return valeur;
}

// Same two-stage check as LireEntierSigne, with only an upper bound: for LireByte, "300" parses
// and then exceeds 255.
uint64_t TCustomFormateurTexte::LireEntierNonSigneBorne(uint64_t maximum) {
  const QString texte = LireTexte();
  bool ok = false;
  // Negative texts are malformed here.
  const qulonglong valeur = QStringView(texte).toULongLong(&ok, 10);
  if (!ok) throw EConvertError(SEntierIncorrect, {texte});
  if (valeur > maximum) throw EConvertError(SDebordementEntier);
  return valeur;
}

// The narrower integers are written through the 64-bit writers, so an 8-bit value comes out as
// decimal digits, never as a character. On reading, the bounds passed are those of the target
// type, which keeps each narrowing cast from losing anything.
void TCustomFormateurTexte::EcrireShortInt(int8_t valeur) { EcrireInt64(valeur); }
int8_t TCustomFormateurTexte::LireShortInt() { return static_cast<int8_t>(LireEntierSigne(INT8_MIN, INT8_MAX)); }

void TCustomFormateurTexte::EcrireSmallInt(int16_t valeur) { EcrireInt64(valeur); }
int16_t TCustomFormateurTexte::LireSmallInt() { return static_cast<int16_t>(LireEntierSigne(INT16_MIN, INT16_MAX)); }

void TCustomFormateurTexte::EcrireInteger(int32_t valeur) { EcrireInt64(valeur); }
int32_t TCustomFormateurTexte::LireInteger() { return static_cast<int32_t>(LireEntierSigne(INT32_MIN, INT32_MAX)); }

void TCustomFormateurTexte::EcrireInt64(int64_t valeur) { EcrireTexte(QString::number(valeur)); }
int64_t TCustomFormateurTexte::LireInt64() { return LireEntierSigne(INT64_MIN, INT64_MAX); }

void TCustomFormateurTexte::EcrireByte(uint8_t valeur) { EcrireUInt64(valeur); }
uint8_t TCustomFormateurTexte::LireByte() { return static_cast<uint8_t>(LireEntierNonSigneBorne(UINT8_MAX)); }

void TCustomFormateurTexte::EcrireWord(uint16_t valeur) { EcrireUInt64(valeur); }
uint16_t TCustomFormateurTexte::LireWord() { return static_cast<uint16_t>(LireEntierNonSigneBorne(UINT16_MAX)); }

void TCustomFormateurTexte::EcrireCardinal(uint32_t valeur) { EcrireUInt64(valeur); }
uint32_t TCustomFormateurTexte::LireCardinal() { return static_cast<uint32_t>(LireEntierNonSigneBorne(UINT32_MAX)); }

void TCustomFormateurTexte::EcrireUInt64(uint64_t valeur) { EcrireTexte(QString::number(valeur)); }
uint64_t TCustomFormateurTexte::LireUInt64() { return LireEntierNonSigneBorne(UINT64_MAX); }

// The value is widened first, so the text shows 15 digits of the exact binary value: 0.1f is
// written 0.100000001490116.
void TCustomFormateurTexte::EcrireSingle(float valeur) { EcrireDouble(valeur); }

float TCustomFormateurTexte::LireSingle() {
  const double valeur = LireDouble();
  // A finite value beyond the 4-byte range becomes an infinity, as the
  // hardware narrows it (done here: the conversion is undefined in C++).
  constexpr double kMax = std::numeric_limits<float>::max();
  if (valeur > kMax) return std::numeric_limits<float>::infinity();
  if (valeur < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(valeur);
}

void TCustomFormateurTexte::EcrireDouble(double valeur) { EcrireTexte(DoubleEnTexte(valeur)); }

double TCustomFormateurTexte::LireDouble() {
  const QString texte = LireTexte();
  bool ok = false;
  const double valeur = reglagesFormat_.toDouble(texte, &ok);
  if (!ok) throw EConvertError(SReelIncorrect, {texte});
  return valeur;
}

void TCustomFormateurTexte::EcrireDateHeure(double valeur) { EcrireTexte(DateHeureEnTexte(valeur)); }
double TCustomFormateurTexte::LireDateHeure() { return TexteEnDateHeure(LireTexte()); }

void TCustomFormateurTexte::EcrireCaractere(QChar valeur) { EcrireTexte(QString(valeur)); }

// Exactly one UTF-16 code unit is expected: an empty token is refused, and so is a character that
// needs a surrogate pair, whose size is 2.
QChar TCustomFormateurTexte::LireCaractere() {
  const QString texte = LireTexte();
  if (texte.size() != 1) throw EConvertError(SNombreCaracteresIncorrect, {texte});
  return texte.front();
}

// The text is passed on as it stands, with neither a length nor escaping at this level.
void TCustomFormateurTexte::EcrireChaine(const QString& valeur) { EcrireTexte(valeur); }
QString TCustomFormateurTexte::LireChaine() { return LireTexte(); }

void TCustomFormateurTexte::EcrireGUID(const TGUID& valeur) { EcrireTexte(valeur.ToString()); }
TGUID TCustomFormateurTexte::LireGUID() { return TGUID::FromString(LireTexte()); }

// Four Base64 characters carry three bytes, so a full line of 76 characters holds 57 bytes.
void TCustomFormateurTexte::EcrireOctets(const QByteArray& valeur) {
  EcrireTexte(OctetsEnBase64EnLignes(valeur, kLongueurLigneBase64));
}

QByteArray TCustomFormateurTexte::LireOctets() { return Base64EnOctets(LireTexte()); }

// A zero or negative count still writes an empty byte field, so LireBrut finds its counterpart;
// the buffer is not touched then and may be null.
void TCustomFormateurTexte::EcrireBrut(const void* tampon, int64_t nombreOctets) {
  if (nombreOctets <= 0) {
    EcrireOctets(QByteArray());
    return;
  }
  EcrireOctets(QByteArray(static_cast<const char*>(tampon), static_cast<qsizetype>(nombreOctets)));
}

void TCustomFormateurTexte::LireBrut(void* tampon, int64_t nombreOctets) {
  const QByteArray octets = LireOctets();
  // The decoded size must equal the count requested, a negative count standing for zero as in
  // EcrireBrut. The copy below relies on ErreurLecture not returning, since it copies the decoded
  // size into the caller's buffer.
  if (octets.size() != std::max<int64_t>(nombreOctets, 0)) ErreurLecture();
  if (!octets.isEmpty()) std::memcpy(tampon, octets.constData(), static_cast<size_t>(octets.size()));
}

// --- TFormateurTexte ---

TFormateurTexte::TFormateurTexte(QStringConverter::Encoding encodage, TFluxMemoireTexte* flux, bool possedeFlux,
                                 const QString& entete, const QString& indentation)
    : TCustomFormateurTexte(encodage, flux, possedeFlux, entete), indentation_(indentation) {}

// The line break makes the token non-empty, so even an empty string yields a line and can bring
// out the header, which lands before the indentation. If the token itself contains line breaks,
// only its first line is indented.
void TFormateurTexte::EcrireTexte(const QString& jeton) {
  TCustomFormateurTexte::EcrireTexte(indentationCourante_ + jeton + u"\r\n"_qs);
}

// The name is written before the indentation grows, so it stands at the parent's level and the
// content one step deeper.
void TFormateurTexte::OuvrirElementEcriture(const QString& nom) {
  EcrireTexte(nom);
  indentationCourante_ += indentation_;
}

void TFormateurTexte::OuvrirElementLecture(const QString& /*nom*/) { indentationCourante_ += indentation_; }

// Closing writes nothing; it only removes the step added by the matching opening. Reading and
// writing share the same current indentation.
void TFormateurTexte::FermerElementEcriture() { indentationCourante_.chop(indentation_.size()); }

void TFormateurTexte::FermerElementLecture() { indentationCourante_.chop(indentation_.size()); }

// --- Dumps ---

QString VidageFormateur(const std::function<IPtr<IFormatter>(TFluxMemoireTexte* flux)>& creer,
                        const std::function<void(IFormatter* formateur)>& ecrire) {
  // An Exception raised while creating the formatter or writing replaces the whole result with its
  // message; the partial text is dropped and the caller cannot tell the two apart. Other exception
  // types pass through.
  try {
    TFluxMemoireTexte flux;
    {
      // The inner scope releases this reference to the formatter before the stream is read, and
      // before the stream it points to is destroyed.
      const IPtr<IFormatter> formateur = creer(&flux);
      ecrire(formateur.get());
    }
    QString texte;
    // The content is decoded as UTF-8 whatever the callback created, so creer must supply a
    // formatter that writes UTF-8.
    flux.LireContenu(texte, TEncodage::UTF8());
    return texte;
  } catch (const Exception& e) {
    return e.Message();
  }
}

namespace {

IPtr<IFormatter> CreerFormateurVidage(TFluxMemoireTexte* flux) {
  // The stream is a local of VidageFormateur, so the formatter must not own it: hence false.
  return Creer<TFormateurTexte>(QStringConverter::Utf8, flux, false, QString(), QStringLiteral("  "));
}

}  // namespace

QString ObjetEnTexte(IInterface* objet) {
  // The lambda keeps only the raw pointer, which is enough because VidageFormateur runs it before
  // returning.
  return VidageFormateur(CreerFormateurVidage,
                         [objet](IFormatter* f) { f->EcrireObjet(objet, TFSPourTrace::Classe()); });
}

QString InstanceEnTexte(TObject* objet) {
  return VidageFormateur(CreerFormateurVidage,
                         [objet](IFormatter* f) { f->EcrireInstance(objet, TFSPourTrace::Classe()); });
}

}  // namespace orvane
