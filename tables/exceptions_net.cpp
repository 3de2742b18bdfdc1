/*
 * Builds the message and title shown when reading a base is given up, and carries them through the
 * formatter. The constructors hand the error to the base class, keep the cause, then let
 * DeterminerMessageEtTitreSelonCause replace the text where the cause asks for it. Serialiser and
 * Deserialiser must handle the same fields in the same order, since the reader relies on position
 * alone. The last two functions declare the metadata of the family's classes, which has to be done
 * before a server is called.
 */
#include "tables/exceptions_net.h"

#include "foundation/services_application/information_application.h"
#include "serialisation/formatters/custom_formateur.h"
#include "serialisation/metadata/formateur.h"

#include <QUrl>

namespace orvane {

namespace {

// An address that may be offered as a link.
bool EstAdresseWeb(const QString& url) {
  const QUrl u(url, QUrl::StrictMode);
  const QString schema = u.scheme().toLower();
  return u.isValid() && (schema == u"http"_qs || schema == u"https"_qs) && !u.host().isEmpty();
}

}  // namespace

EExceptionNet::EExceptionNet(const QString& texte) : EResultat(Creer<TErreur>(texte)) {}

// --- EExceptionAbandonLecture ---

EExceptionAbandonLecture::EExceptionAbandonLecture(TypeCauseAbandonLecture cause, IPtr<IResultat> erreur)
    : EExceptionNet(std::move(erreur)), FCause(cause) {
  // The qualified name states which version runs: during this constructor a derived override is
  // not reached yet, so a derived class must run its own from its own constructor.
  EExceptionAbandonLecture::DeterminerMessageEtTitreSelonCause();
}

void EExceptionAbandonLecture::AffecterMessageEtTitre(const QString& message, const QString& titre) {
  SetMessage(message);
  FTitre = titre;
}

void EExceptionAbandonLecture::DeterminerMessageEtTitreSelonCause() {
  if (FCause == TypeCauseAbandonLecture::ResterSilencieux) return;
  // A cause said to be filled in beforehand but whose message is empty falls through to the
  // general text, so that the user is not shown an empty message.
  if (FCause == TypeCauseAbandonLecture::CausePreRenseignee && !Message().isEmpty()) return;
  AffecterMessageEtTitre(SLectureFichierDonneesImpossible.Charger(), STitreLectureBaseImpossible.Charger());
}

void EExceptionAbandonLecture::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionNet::Serialiser(formateur, format);
  formateur->GetMethodesParametrees()->Write(&FCause, OptionParNom, InfosTypeDe<TypeCauseAbandonLecture>());
  formateur->EcrireChaine(FTitre);
}

void EExceptionAbandonLecture::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // The message as written, then the result without taking its text.
  EExceptionSerialisable::Deserialiser(formateur, format);
  // Reads the object that the inherited Serialiser wrote after the message; skipping it would
  // shift the cause and the title that follow.
  AffecterResultat(Interroger<IResultat>(formateur->LireObjet(format)));
  formateur->GetMethodesParametrees()->Read(&FCause, OptionParNom, InfosTypeDe<TypeCauseAbandonLecture>());
  FTitre = formateur->LireChaine();
}

// --- EExceptionAbandonLectureVersionUlterieure ---

EExceptionAbandonLectureVersionUlterieure::EExceptionAbandonLectureVersionUlterieure(
    IInformationApplication* informationApplication, const TypeVersion& versionLue, const QString& urlSiteWeb,
    bool enConsult, bool commandeMAJ, IPtr<IResultat> erreur)
    : EExceptionAbandonLecture(TypeCauseAbandonLecture::VersionUlterieure, std::move(erreur)),
      FURLSiteWeb(urlSiteWeb),
      FCommandeMAJ(commandeMAJ),
      FEnConsult(enConsult),
      FNomProduit(informationApplication ? informationApplication->TexteProduit() : QString()),
      FVersionLue(versionLue.EnChaine(u"."_qs)) {
  // The base constructor has just set the general "Lecture de la base impossible" texts; this
  // second run replaces both.
  EExceptionAbandonLectureVersionUlterieure::DeterminerMessageEtTitreSelonCause();
}

void EExceptionAbandonLectureVersionUlterieure::DeterminerMessageEtTitreSelonCause() {
  const QString titre = Format(FEnConsult ? STitreMettreAJourConsultation : STitreMettreAJour, {FNomProduit});
  QString message = SInstallerDerniereVersion.Charger() + u' ' + FVersionLue;
  if (FCommandeMAJ) {
    // With an update command the message ends in " (Assistance > Mise à jour...)", and the web
    // address is not mentioned.
    message += Format(SSuffixeCommandeMiseAJour, {SMenuAssistance.Charger(), SMenuMiseAJour.Charger()});
  } else {
    // The address comes from the base read: shown as text, linked only
    // when it is a web address.
    const QString echappee = FURLSiteWeb.toHtmlEscaped();
    // The link format uses the address twice, in the href and as the visible text. A quote or an
    // angle bracket left unescaped would end the attribute or open a tag.
    message += Format(EstAdresseWeb(FURLSiteWeb) ? SSuffixeLienSiteWeb : SSuffixeSiteWeb, {echappee});
  }
  AffecterMessageEtTitre(message, titre);
}

void EExceptionAbandonLectureVersionUlterieure::Serialiser(IFormatter* formateur,
                                                           TypeClasseFormatSerialisation format) {
  EExceptionAbandonLecture::Serialiser(formateur, format);
  formateur->EcrireChaine(FURLSiteWeb);
  formateur->EcrireBooleen(FCommandeMAJ);
  formateur->EcrireBooleen(FEnConsult);
  formateur->EcrireChaine(FNomProduit);
  formateur->EcrireChaine(FVersionLue);
}

void EExceptionAbandonLectureVersionUlterieure::Deserialiser(IFormatter* formateur,
                                                             TypeClasseFormatSerialisation format) {
  EExceptionAbandonLecture::Deserialiser(formateur, format);
  // Same order as Serialiser. The message and title were restored by the inherited part and are
  // not built again, so the reader shows the text as the writer composed it.
  FURLSiteWeb = formateur->LireChaine();
  FCommandeMAJ = formateur->LireBooleen();
  FEnConsult = formateur->LireBooleen();
  FNomProduit = formateur->LireChaine();
  FVersionLue = formateur->LireChaine();
}

// Together with the function below, this covers the classes of the header; a new class of the
// family needs its line in one of the two.
void DeclarerMetaInfosExceptionsNet() {
  EExceptionArretServeurNecessaire::DeclarerMetaInfoClasse();
  EExceptionArretClientNecessaire::DeclarerMetaInfoClasse();
  EExceptionNet::DeclarerMetaInfoClasse();
  EExceptionAbandonUtilisateur::DeclarerMetaInfoClasse();
  EExceptionLectureStream::DeclarerMetaInfoClasse();
  EExceptionLectureFichier::DeclarerMetaInfoClasse();
  EExceptionFormatFichierInconnu::DeclarerMetaInfoClasse();
  EExceptionFichierManquant::DeclarerMetaInfoClasse();
  EExceptionAbandonLecture::DeclarerMetaInfoClasse();
  EExceptionAbandonLectureVersionUlterieure::DeclarerMetaInfoClasse();
  EExceptionAbandonEcriture::DeclarerMetaInfoClasse();
  EExceptionEcritureFichier::DeclarerMetaInfoClasse();
  EExceptionEcritureFichierPhysique::DeclarerMetaInfoClasse();
  EExceptionEcritureDisqueNonPret::DeclarerMetaInfoClasse();
  EExceptionVerrouillageFichier::DeclarerMetaInfoClasse();
  EExceptionControlePostLecture::DeclarerMetaInfoClasse();
  EExceptionControlePreEcriture::DeclarerMetaInfoClasse();
  EExceptionAbandonPourRecuperationBackup::DeclarerMetaInfoClasse();
}

void DeclarerMetaInfosExceptionsSerialisationNet() {
  EExceptionSerializationNetDonnee::DeclarerMetaInfoClasse();
  EExceptionDeserializationNetDonnee::DeclarerMetaInfoClasse();
  EExceptionSerialisationArticle::DeclarerMetaInfoClasse();
  EExceptionDeserialisationArticle::DeclarerMetaInfoClasse();
}

}  // namespace orvane
