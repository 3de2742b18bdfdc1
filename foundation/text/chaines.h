// Plain routines on texts: searching from the end, extracting, splitting and
// joining (with an escaped join that survives any content), line breaks and
// line wrapping, and a few formatting routines. Positions are counted from 1,
// in UTF-16 units, 0 meaning "absent". The routines hold no state.
//
//   QString reste = u"a,b,c"_qs, premier;
//   ExtraireJusquAuSeparateur(premier, reste, u',');       // "a", "b,c"
//   JoindreAvecEchappement({u"a;b"_qs, u"c"_qs}, u';', u'\\');  // "a\;b;c;"
//
// Normalisation for searches lives in normalisation.h, three-way comparisons
// in comparaisons.h.
#pragma once

#include "foundation/base/exceptions.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>

namespace orvane {

// ---- Searching, extracting and splitting

// The position of the last c in t at or before limite when 0 < limite <
// length of t, else in the whole of t; 0 when absent.
qsizetype DernierePositionCaractere(QChar c, QStringView t, qsizetype limite = 0);
// The starting position of the last occurrence of s in t, starting at or
// before limite when 0 < limite; 0 when absent (or s empty).
qsizetype DernierePositionChaine(QStringView s, QStringView t, qsizetype limite = 0);
bool ContientCaractere(QChar c, QStringView t);
// Removes from t every occurrence of each character of caracteres.
void SupprimerCaracteres(QString& t, QStringView caracteres);
// partie := the text before the first c; texte := what follows that c.
// Without c, partie := texte and texte := empty.
void ExtraireJusquAuSeparateur(QString& partie, QString& texte, QChar c);
// The same with a separator text (an empty one is never found).
void ExtraireJusquAChaine(QString& partie, QString& texte, QStringView separateur);
// t := t + separateur + partie, the separator omitted while t is empty.
void AjouterAvecSeparateur(QString& t, QStringView partie, QStringView separateur);
// AjouterAvecSeparateur with CR LF.
void AjouterLigne(QString& t, QStringView ligne);
// The parts of t between occurrences of separateur, left to right. maximum 0
// gives none; when one part is left to take (maximum reached 1) it is the
// whole rest, separators included; a negative maximum allows any number. A
// text ending with the separator ends with an empty part; an empty text gives
// one empty part; an empty separator gives the whole text. With nettoyer,
// each part loses its leading and trailing blanks and control characters.
QStringList DecouperChaine(QStringView t, QStringView separateur, int maximum, bool nettoyer);
// t without its leading and trailing blanks and control characters (every
// character up to U+0020).
QStringView ElaguerBlancsEtControles(QStringView t);
// The longest common prefix, taken from a; without case sensitivity the
// characters are compared lower-cased one by one.
QString PrefixeCommun(QStringView a, QStringView b, bool sensibleCasse);

// ---- Escaped join and split

// Each element, the last included, followed by separateur; a separator or an
// escape inside an element is preceded by echappement. No elements: "".
QString JoindreAvecEchappement(const QStringList& elements, QChar separateur, QChar echappement);
// The elements of a text made by JoindreAvecEchappement. Raises Exception
// "Chaîne de caractères tronquée" when the text ends with an escape or has
// characters after its last separator. An empty text gives no elements.
QStringList DecouperAvecEchappement(QStringView texte, QChar separateur, QChar echappement);

// ---- Line breaks and wrapping

enum class TTextLineBreakStyle { tlbsLF, tlbsCRLF };
// The line-break style of this platform's text: LF.
inline constexpr TTextLineBreakStyle DefaultTextLineBreakStyle = TTextLineBreakStyle::tlbsLF;

// Every CR, LF or CR LF of the text turned into the line break of the style.
QString AjusterFinsDeLigne(QStringView texte, TTextLineBreakStyle style);
QString AjusterFinsDeLigneParDefaut(QStringView texte);
// The text cut into lines of at most largeur characters, joined with
// separateur: a line ends after its last blank within the width, or at the
// width when it has none. Existing separators stay where they are. Raises
// EArgumentOutOfRangeException when largeur is below 1.
QString CouperLignes(QStringView texte, QStringView separateur, int largeur);
// CouperLignes with "\n" (LF style) or "\r\n" (CR LF style).
QString CouperLignesStyle(QStringView texte, int largeur, TTextLineBreakStyle style);
QString CouperLignesParDefaut(QStringView texte, int largeur);

// ---- Formatting

// The label followed by " :" (the French typography, as a resource text).
QString AjouterDeuxPoints(const QString& libelle);
// Decimal digits grouped by three with the thousands separator of the
// current regional settings; a negative value gives "-" and its magnitude.
QString EntierAvecSeparateurMilliers(int64_t valeur);
// The offset, from 0, of the first occurrence of the byte sequence in the
// buffer; -1 when it does not occur (or the buffer is shorter).
int PositionOctets(const void* sequence, int longueurSequence, const void* tampon, int longueurTampon);
// The address as 16 upper-case hexadecimal digits.
QString AdresseEnHexa(const void* adresse);
// For an address inside a loaded module (the program or a shared library):
// the module's file name without folder, "+", and the offset from the
// module's base in hexadecimal. Otherwise empty, or AdresseEnHexa when
// hexaSinon.
QString DecrireAdresseCode(const void* adresse, bool hexaSinon);

}  // namespace orvane
