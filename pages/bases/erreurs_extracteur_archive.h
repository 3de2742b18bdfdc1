// The results with which a data server reports a failed extraction of an
// archive: a corrupted file, an archive of another base, a hosting number
// that does not match, and a file made by a newer version than the hosted
// one (TErreurExtracteurVersionNonSupportee, which names both versions).
// Each text is the class's own; DeclarerMetaInfosErreursExtracteurArchive
// declares the four classes to the serialisation catalogue so that a
// server's answer is read back with its class.
//
//   DeclarerMetaInfosErreursExtracteurArchive();   // at start, before any call
//   IPtr<IResultat> r(Creer<TErreurExtracteurVersionNonSupportee>(fichier, hebergee));
//   r->GetTexte();   // "Le fichier a été généré avec une version supérieure (2025.1) ..."
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/values/versions.h"
#include "serialisation/metadata/resultat.h"

#include <QString>

namespace orvane {

OV_TEXTE_RESSOURCE(SErreurExtracteurArchiveInconnu, "Le contenu du fichier est corrompu");
OV_TEXTE_RESSOURCE(SErreurExtracteurArchiveIdent, "Le contenu de l'archive ne correspond pas à la base courante");
OV_TEXTE_RESSOURCE(SErreurExtracteurArchiveNumeroHebergement,
                   "Le numéro saisi lors de la génération des fichiers  n'est pas compatible avec votre n° "
                   "d'hébergement.");
OV_TEXTE_RESSOURCE(SErreurExtracteurVersionNonSupportee,
                   "Le fichier a été généré avec une version supérieure (%s) à celle qui est hébergée (%s).\r\n"
                   "Demandez à ce que l'on vous installe la dernière version dans « Mon compte > Changement de "
                   "version »");

class TErreurExtracteurArchiveInconnu : public TErreur {
  OV_CLASSE_SERIALISABLE(TErreurExtracteurArchiveInconnu, TErreur, "TERREUREXTRACTEURARCHIVEINCONNU")
  explicit TErreurExtracteurArchiveInconnu(bool liberationAuto = true) : TErreur(liberationAuto) {}
  QString GetTexte() override { return SErreurExtracteurArchiveInconnu.Charger(); }
};

class TErreurExtracteurArchiveIdent : public TErreur {
  OV_CLASSE_SERIALISABLE(TErreurExtracteurArchiveIdent, TErreur, "TERREUREXTRACTEURARCHIVEIDENT")
  explicit TErreurExtracteurArchiveIdent(bool liberationAuto = true) : TErreur(liberationAuto) {}
  QString GetTexte() override { return SErreurExtracteurArchiveIdent.Charger(); }
};

class TErreurExtracteurArchiveNumeroHebergement : public TErreur {
  OV_CLASSE_SERIALISABLE(TErreurExtracteurArchiveNumeroHebergement, TErreur,
                         "TERREUREXTRACTEURARCHIVENUMEROHEBERGEMENT")
  explicit TErreurExtracteurArchiveNumeroHebergement(bool liberationAuto = true) : TErreur(liberationAuto) {}
  QString GetTexte() override { return SErreurExtracteurArchiveNumeroHebergement.Charger(); }
};

// A result whose error flag is set: the version that made the file, then
// the hosted one.
class TErreurExtracteurVersionNonSupportee : public TResultat {
  OV_CLASSE_SERIALISABLE(TErreurExtracteurVersionNonSupportee, TResultat, "TERREUREXTRACTEURVERSIONNONSUPPORTEE")
  explicit TErreurExtracteurVersionNonSupportee(bool liberationAuto = true) : TResultat(liberationAuto) {}
  TErreurExtracteurVersionNonSupportee(const TypeVersion& versionFichier, const TypeVersion& versionHebergee);

  // Both versions joined by "." from their first number.
  QString GetTexte() override;
  bool EstErreur() override { return true; }

  // The result's part, then the file's version, then the hosted one.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  const TypeVersion& VersionFichier() const { return FVersionFichier; }
  const TypeVersion& VersionHebergee() const { return FVersionHebergee; }

 private:
  TypeVersion FVersionFichier;
  TypeVersion FVersionHebergee;
};

void DeclarerMetaInfosErreursExtracteurArchive();

}  // namespace orvane
