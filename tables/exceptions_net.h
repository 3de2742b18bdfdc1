// The exceptions of reading, writing and checking bases and tables: one
// family under EExceptionNet, an EResultat whose message is its result's
// text. Servers raise them across the client-server link, so the console
// declares them all (DeclarerMetaInfosExceptionsNet) before any call to a
// server; a few are raised by the console itself (the stream form of tables).
//
//   throw EExceptionLectureFichier(u"Lecture table contenant des articles"_qs);   // a TErreur of the text
//   throw EExceptionDeserializationNetDonnee(erreur);                            // a result it carries
//
// The read aborts (EExceptionAbandonLecture and its later-version form) carry
// a cause and a title, and build their message and title from the cause.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/values/versions.h"
#include "serialisation/metadata/resultat.h"
#include "serialisation/typeinfo/infos_type.h"

#include <QString>

#include <cstdint>

namespace orvane {

class IInformationApplication;

OV_TEXTE_RESSOURCE(STitreLectureBaseImpossible, "Lecture de la base impossible");
OV_TEXTE_RESSOURCE(SLectureFichierDonneesImpossible, "Lecture de ce fichier de données impossible !");
OV_TEXTE_RESSOURCE(STitreMettreAJourConsultation, "Mettez à jour votre version de consultation de %s !");
OV_TEXTE_RESSOURCE(STitreMettreAJour, "Mettez à jour %s !");
OV_TEXTE_RESSOURCE(SInstallerDerniereVersion,
                   "Pour pouvoir ouvrir cette base, vous devez installer la dernière version de");
OV_TEXTE_RESSOURCE(SSuffixeCommandeMiseAJour, " (%s > %s)");
OV_TEXTE_RESSOURCE(SMenuAssistance, "Assistance");
OV_TEXTE_RESSOURCE(SMenuMiseAJour, "Mise à jour...");
OV_TEXTE_RESSOURCE(SSuffixeLienSiteWeb, " (<a href=\"%0:s\">%0:s</a>)");
OV_TEXTE_RESSOURCE(SSuffixeSiteWeb, " (%s)");

// The base of the family. Built from a result, or from a text that becomes
// a TErreur of that message.
class EExceptionNet : public EResultat {
  OV_EXCEPTION_SERIALISABLE(EExceptionNet, EResultat, "EEXCEPTIONNET")
  explicit EExceptionNet(IPtr<IResultat> resultat = nullptr) : EResultat(std::move(resultat)) {}
  explicit EExceptionNet(const QString& texte);
};

OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionArretServeurNecessaire, EExceptionNet, "EEXCEPTIONARRETSERVEURNECESSAIRE");
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionArretClientNecessaire, EExceptionNet, "EEXCEPTIONARRETCLIENTNECESSAIRE");
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionAbandonUtilisateur, EExceptionNet, "EEXCEPTIONABANDONUTILISATEUR");
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionLectureStream, EExceptionNet, "EEXCEPTIONLECTURESTREAM");
// Reading a table or file failed: wrong marker, non-empty target, stream failure.
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionLectureFichier, EExceptionNet, "EEXCEPTIONLECTUREFICHIER");
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionFormatFichierInconnu, EExceptionNet, "EEXCEPTIONFORMATFICHIERINCONNU");
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionFichierManquant, EExceptionNet, "EEXCEPTIONFICHIERMANQUANT");
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionAbandonEcriture, EExceptionNet, "EEXCEPTIONABANDONECRITURE");
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionSerializationNetDonnee, EExceptionNet, "EEXCEPTIONSERIALIZATIONNETDONNEE");
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionDeserializationNetDonnee, EExceptionNet,
                                   "EEXCEPTIONDESERIALIZATIONNETDONNEE");
// Writing a table or file failed: a row's write, the article count.
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionEcritureFichier, EExceptionNet, "EEXCEPTIONECRITUREFICHIER");
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionEcritureFichierPhysique, EExceptionEcritureFichier,
                                   "EEXCEPTIONECRITUREFICHIERPHYSIQUE");
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionEcritureDisqueNonPret, EExceptionEcritureFichier,
                                   "EEXCEPTIONECRITUREDISQUENONPRET");
// An article that must not be written.
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionSerialisationArticle, EExceptionNet, "EEXCEPTIONSERIALISATIONARTICLE");
// An article that cannot be read: its message becomes the record's error.
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionDeserialisationArticle, EExceptionNet, "EEXCEPTIONDESERIALISATIONARTICLE");
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionVerrouillageFichier, EExceptionNet, "EEXCEPTIONVERROUILLAGEFICHIER");
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionControlePostLecture, EExceptionNet, "EEXCEPTIONCONTROLEPOSTLECTURE");
OV_DECLARER_EXCEPTION_SERIALISABLE(EExceptionControlePreEcriture, EExceptionNet, "EEXCEPTIONCONTROLEPREECRITURE");

// Reading given up so that a backup is restored. The backup's file name is
// not written to the stream.
class EExceptionAbandonPourRecuperationBackup : public EExceptionNet {
  OV_EXCEPTION_SERIALISABLE(EExceptionAbandonPourRecuperationBackup, EExceptionNet,
                            "EEXCEPTIONABANDONPOURRECUPERATIONBACKUP")
  using EExceptionNet::EExceptionNet;
  EExceptionAbandonPourRecuperationBackup(const QString& nomFichierBackup, IPtr<IResultat> resultat)
      : EExceptionNet(std::move(resultat)), FNomFichierBackup(nomFichierBackup) {}

  QString FNomFichierBackup;
};

// Why the reading of a base was given up; travels by name.
enum class TypeCauseAbandonLecture : uint8_t {
  PasDErreur,
  VersionUlterieure,
  ResterSilencieux,
  CausePreRenseignee,
  ErreurInconnue,
};

}  // namespace orvane

OV_DECRIRE_ENUMERATION(orvane::TypeCauseAbandonLecture, "TypeCauseAbandonLecture", "PasDErreur", "VersionUlterieure",
                       "ResterSilencieux", "CausePreRenseignee", "ErreurInconnue")

namespace orvane {

// Reading of a base given up, with a cause and a title. The message is the
// error's text until the cause decides otherwise (DeterminerMessageEtTitreSelonCause,
// run by the constructor).
class EExceptionAbandonLecture : public EExceptionNet {
  OV_EXCEPTION_SERIALISABLE(EExceptionAbandonLecture, EExceptionNet, "EEXCEPTIONABANDONLECTURE")
  EExceptionAbandonLecture() = default;
  EExceptionAbandonLecture(TypeCauseAbandonLecture cause, IPtr<IResultat> erreur);

  TypeCauseAbandonLecture Cause() const { return FCause; }
  const QString& Titre() const { return FTitre; }
  void AffecterMessageEtTitre(const QString& message, const QString& titre);
  // ResterSilencieux, and CausePreRenseignee with a message, change nothing;
  // any other cause gives the title "Lecture de la base impossible" and the
  // message "Lecture de ce fichier de données impossible !".
  virtual void DeterminerMessageEtTitreSelonCause();

  // The inherited part, then the cause (by name) and the title. Reading
  // keeps the message as it was written, not the result's text.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  TypeCauseAbandonLecture FCause = TypeCauseAbandonLecture::PasDErreur;
  QString FTitre;
};

// A base saved by a later version of the product.
class EExceptionAbandonLectureVersionUlterieure : public EExceptionAbandonLecture {
  OV_EXCEPTION_SERIALISABLE(EExceptionAbandonLectureVersionUlterieure, EExceptionAbandonLecture,
                            "EEXCEPTIONABANDONLECTUREVERSIONULTERIEURE")
  EExceptionAbandonLectureVersionUlterieure() = default;
  // The product name comes from the identity (nil: empty), the version read
  // as its dotted numbers.
  EExceptionAbandonLectureVersionUlterieure(IInformationApplication* informationApplication,
                                            const TypeVersion& versionLue, const QString& urlSiteWeb, bool enConsult,
                                            bool commandeMAJ, IPtr<IResultat> erreur);

  // Title "Mettez à jour [votre version de consultation de] product !";
  // message "Pour pouvoir ouvrir cette base, vous devez installer la
  // dernière version de" and the version read, followed by where the update
  // is: the menu path with an update command, else the web page, escaped,
  // and a link only when it is an http or https address.
  void DeterminerMessageEtTitreSelonCause() override;

  // The inherited part, then FURLSiteWeb, FCommandeMAJ, FEnConsult,
  // FNomProduit, FVersionLue.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  QString FURLSiteWeb;
  bool FCommandeMAJ = false;
  bool FEnConsult = false;
  QString FNomProduit;
  QString FVersionLue;
};

// Declares, in this order: EExceptionArretServeurNecessaire,
// EExceptionArretClientNecessaire, EExceptionNet, EExceptionAbandonUtilisateur,
// EExceptionLectureStream, EExceptionLectureFichier,
// EExceptionFormatFichierInconnu, EExceptionFichierManquant,
// EExceptionAbandonLecture, EExceptionAbandonLectureVersionUlterieure,
// EExceptionAbandonEcriture, EExceptionEcritureFichier,
// EExceptionEcritureFichierPhysique, EExceptionEcritureDisqueNonPret,
// EExceptionVerrouillageFichier, EExceptionControlePostLecture,
// EExceptionControlePreEcriture, EExceptionAbandonPourRecuperationBackup.
// The four exceptions of the serialisation of data and articles are
// declared apart (DeclarerMetaInfosExceptionsSerialisationNet). Run at
// start-up, before any call to a server.
void DeclarerMetaInfosExceptionsNet();
void DeclarerMetaInfosExceptionsSerialisationNet();

}  // namespace orvane
