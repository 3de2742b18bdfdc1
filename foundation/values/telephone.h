// Telephone numbers: a country calling code and a national number, both kept
// as digits only, whatever the user typed around them, and laid out for
// display by the edit masks of the phone fields.
//
//   TypeTelephone t;
//   t.SetIndicatif(u"+33");
//   t.SetNumero(u"01 23 45 67 89");
//   t.NumeroFormate();     // "–– 01 23 45 67 89"
//   t.IndicatifFormate();  // "(+  33)"
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace orvane {

enum TypeGenreTelephone : uint8_t { TGTFixe, TGTMobile, TGTBureau, TGTFax };
// A set of TypeGenreTelephone: bit n stands for the genre of ordinal n.
using TypeGenresTelephones = uint8_t;

// The number of a national number at most.
inline constexpr qsizetype kChiffresNumeroTelephone = 12;

class TypeTelephone {
 public:
  // The national number: the digits 0 to 9 of the text, in order, other
  // characters dropped; beyond 12 digits only the last 12 are kept.
  void SetNumero(QStringView texte);
  QString GetNumero() const { return FNumero; }
  // The country calling code: the digits of the text.
  void SetIndicatif(QStringView texte);
  QString GetIndicatif() const { return FIndicatif; }

  // The number by MasqueSaisieNumeroTelephone (at start-up six pairs of
  // digits filled from the right, "–" for a position without a digit), trimmed.
  QString NumeroFormate() const;
  // "(%s)" of the calling code by the mask "!\+\ 999;0; ".
  QString IndicatifFormate() const;

  friend bool operator==(const TypeTelephone&, const TypeTelephone&) = default;

 private:
  QString FIndicatif;
  QString FNumero;
};

// The characters "0" to "9" of the text, in order.
QString ExtraireChiffres(QStringView texte);

// The edit mask of phone numbers: "!99 99 99 99 99 99;0;–" at start-up.
// Program-wide, main thread only.
QString& MasqueSaisieNumeroTelephone();

// A phone number as exchanged with the servers.
struct TypeInfoTelephone {
  QString Numero;
  QString Indicatif;
  TypeGenreTelephone Genre = TGTFixe;
};

}  // namespace orvane
