// The types that the formatter tests write and read: described enumerations,
// sets, arrays and a record, a serialisable class with nested objects, and a
// format that hands an object to its IFSTout.
#pragma once

#include "serialisation/metadata/formateur.h"
#include "serialisation/formatters/valeurs_typees.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/typeinfo/ensemble_enumere.h"
#include "serialisation/typeinfo/infos_type.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <vector>

namespace orvane::test {

enum class TCouleur : uint8_t { Rouge, Vert, Bleu };
enum class TDix : uint8_t { V0, V1, V2, V3, V4, V5, V6, V7, V8, V9 };
// Highest value 5, stored in 4 bytes.
enum class TSix : int32_t { S0, S1, S2, S3, S4, S5 };

struct TArticle {
  int32_t numero;
  QString libelle;
};

// A subrange 10 .. 20 of Byte: its sets start at the byte of member 8.
inline constexpr TInfosType InfosPlage = DecrireEntier<uint8_t>("TPlage", 10, 20);
inline constexpr TInfosType InfosEnsemblePlage{
    .genre = TypeGenre::Ensemble, .nom = "TEnsemblePlage", .taille = 2, .element = &InfosPlage};
// A dynamic array whose elements are not described.
inline constexpr TInfosType InfosTableauOpaque{
    .genre = TypeGenre::TableauDynamique, .nom = "TTableauOpaque", .taille = sizeof(std::vector<int32_t>)};

}  // namespace orvane::test

OV_DECRIRE_ENUMERATION(orvane::test::TCouleur, "TCouleur", "Rouge", "Vert", "Bleu")
OV_DECRIRE_ENUMERATION(orvane::test::TDix, "TDix", "V0", "V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8", "V9")
OV_DECRIRE_ENUMERATION(orvane::test::TSix, "TSix", "S0", "S1", "S2", "S3", "S4", "S5")
OV_DECRIRE_ENSEMBLE("TCouleurs", orvane::Ensemble<orvane::test::TCouleur>)
OV_DECRIRE_ENSEMBLE("TDixs", orvane::Ensemble<orvane::test::TDix>)
OV_DECRIRE_ENSEMBLE("TOctets", orvane::Ensemble<uint8_t>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TIntegerDynArray", std::vector<int32_t>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TCouleurDynArray", std::vector<orvane::test::TCouleur>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TStringDynArray", QList<QString>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TIntegerDynArrayDynArray", std::vector<std::vector<int32_t>>)
OV_DECRIRE_ENREGISTREMENT(orvane::test::TArticle, "TArticle", OV_CHAMP(orvane::test::TArticle, numero),
                          OV_CHAMP(orvane::test::TArticle, libelle))
OV_DECRIRE_TABLEAU_DYNAMIQUE("TOctetsDynArray", std::vector<orvane::Ensemble<uint8_t>>)
OV_DECRIRE_TABLEAU_DYNAMIQUE("TArticleDynArray", std::vector<orvane::test::TArticle>)

namespace orvane::test {

// Live instances of TPoint, to see that every object read is freed.
inline int g_pointsVivants = 0;

// A point: an integer, a text, a set by type and a nested point.
class TPoint : public TObjetSerialisable {
  OV_CLASSE_SERIALISABLE(TPoint, TObjetSerialisable, "TPOINT")
  explicit TPoint(bool liberationAuto) : TObjetSerialisable(liberationAuto) { ++g_pointsVivants; }
  ~TPoint() override { --g_pointsVivants; }

  void Serialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Serialiser(f, format);
    f->EcrireInteger(x);
    f->EcrireChaine(nom);
    EcrireTypee(f->GetMethodesParametrees(), couleurs);
    f->EcrireObjet(enfant.get(), format);
  }
  void Deserialiser(IFormatter* f, TypeClasseFormatSerialisation format) override {
    TObjetSerialisable::Deserialiser(f, format);
    x = f->LireInteger();
    nom = f->LireChaine();
    LireTypee(f->GetMethodesParametrees(), couleurs);
    enfant = f->LireObjet(format);
  }

  int32_t x = 0;
  QString nom;
  Ensemble<TCouleur> couleurs;
  IPtr<IInterface> enfant;
};

// Hands the object to its IFSTout, as the full-content format does.
class TFormatEssai : public TCustomFormatSerialisation {
 public:
  static TypeClasseFormatSerialisation Classe() {
    static const TFormatEssai instance;
    return &instance;
  }
  void Serialiser(IInterface* objet, IFormatter* formateur) const override {
    if (IPtr<IFSTout> o = Interroger<IFSTout>(objet)) o->Serialiser(formateur, this);
  }
  void Deserialiser(IInterface* objet, IFormatter* formateur) const override {
    if (IPtr<IFSTout> o = Interroger<IFSTout>(objet)) o->Deserialiser(formateur, this);
  }
};

}  // namespace orvane::test
