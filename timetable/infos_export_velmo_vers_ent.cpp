/*
 * Reads and changes the automatic export settings of one served base by passing requests to the
 * automatic tasks service of the administered server. TExportAutomatiseAS::ConfigurerExport builds
 * a TInfosExportVelmoVersENTAS for one genre and hands it to the displayer, or shows an
 * "unavailable" message when there is no displayer or construction fails. A change of export
 * settings reads the whole record of an establishment, genre and partner, replaces part of it and
 * writes it back. The genre given at construction picks that record, except in the
 * hosting-or-folder methods, which derive it from their argument.
 */
#include "timetable/infos_export_velmo_vers_ent.h"

#include "foundation/services_application/information_application.h"
#include "application/messages/message_simple.h"
#include "application/services/gui_choix_fichier.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "foundation/base/exceptions.h"
#include "timetable/partenaires_export_ent.h"

#include <QLoggingCategory>

#include <utility>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcExportAuto, "orvane.timetable.export")

QString TitreExport(TypeExportGenre genre) {
  // An installed genre and its hosted variant share one title; a genre outside the Brelcam family
  // falls to the workspace title.
  switch (genre) {
    case TypeExportGenre::Brelcam:
    case TypeExportGenre::BrelcamHeberge: return STitreTransfertVersBrelcam.Charger();
    case TypeExportGenre::Brelcam2012:
    case TypeExportGenre::Brelcam2012Heberge: return STitreExportAutresVersionsBrelcam.Charger();
    default: return STitreExportVersENT.Charger();
  }
}

bool EstHeberge(TypeExportGenre genre) {
  return genre == TypeExportGenre::BrelcamHeberge || genre == TypeExportGenre::Brelcam2012Heberge;
}

// The genre whose record keeps the hosting number or folder of that genre.
TypeExportGenre GenreDuRecord(TypeExportGenre genre) {
  // Brelcam2012Heberge gives Brelcam2012 and BrelcamHeberge gives Brelcam; a genre outside the
  // Brelcam family also lands on Brelcam.
  return genre == TypeExportGenre::Brelcam2012 || genre == TypeExportGenre::Brelcam2012Heberge
             ? TypeExportGenre::Brelcam2012
             : TypeExportGenre::Brelcam;
}

// Runs a remote operation; its failure is traced and gives the default.
template <class T, class F>
T OuDefaut(const char* operation, T defaut, F&& f) {
  // Only exceptions derived from std::exception are absorbed; anything else still reaches the
  // caller.
  try {
    return f();
  } catch (const std::exception& e) {
    qCWarning(lcExportAuto) << operation << ":" << e.what();
    return defaut;
  }
}

// Runs an operation that writes: false when it fails.
template <class F>
bool Ecriture(const char* operation, F&& f) {
  // The false default makes T bool, so a false returned by f and a thrown failure look the same to
  // the caller; only the exception leaves a trace in the log.
  return OuDefaut(operation, false, std::forward<F>(f));
}

}  // namespace

TInfosExportVelmoVersENTAS::TInfosExportVelmoVersENTAS(TGestionServeurAdministre* serveur, TypeExportGenre genre)
    : TObjetInterfacable(true), FServeur(serveur), FGenre(genre) {
  // Service() raises on a null server, so construction fails without one. FServeur and FGenre are
  // already set here, which Service() relies on.
  FInfosBase = Service()->LireInfosBasePourExportAuto();
  IInformationApplication* application = FServeur ? FServeur->InformationApplication() : nullptr;
  // The whole && expression is the condition: a missing application gives 0, just as the timetable
  // product does.
  FModeProduit = application && application->Produit() != POV_VELMO ? 1 : 0;
}

IPtr<IServiceASParametresTacheAuto> TInfosExportVelmoVersENTAS::Service() const {
  if (!FServeur) throw Exception(u"Aucun serveur administré."_qs);
  return FServeur->GetService<IServiceASParametresTacheAuto>();
}

TypeDeclencheurTacheAuto TInfosExportVelmoVersENTAS::LireDeclencheur(uint32_t etablissement, const QString& sujet) {
  return Service()->LireDeclencheurAuto(etablissement, FGenre, sujet);
}

bool TInfosExportVelmoVersENTAS::ModifierDeclencheur(uint32_t etablissement, const QString& sujet,
                                                     const TypeDeclencheurTacheAuto& declencheur) {
  // Service() is called inside the lambda so that its own exceptions also become false. True means
  // that the call came back without raising.
  return Ecriture("ModifierDeclencheurAuto", [&] {
    Service()->ModifierDeclencheurAuto(etablissement, FGenre, sujet, declencheur);
    return true;
  });
}

TypeExportationNewPourENT TInfosExportVelmoVersENTAS::LireExportation(uint32_t etablissement,
                                                                      const QString& partenaire) {
  return Service()->LireInfosEtablissementBaseNumero(etablissement, FGenre, partenaire).SocleENT;
}

bool TInfosExportVelmoVersENTAS::EcrireExportation(uint32_t etablissement, const QString& partenaire,
                                                   const TypeExportationNewPourENT& e) {
  // The read's failure reaches the caller.
  TypeInfoEtablissementPourExportAuto info =
      Service()->LireInfosEtablissementBaseNumero(etablissement, FGenre, partenaire);
  // Only SocleENT changes; the hosting number, the folder and the rest go back as just read.
  // Writing from a blank record would lose them.
  info.SocleENT = e;
  // The result is the service's own answer, so false covers both a refused write and a failed
  // call.
  return Ecriture("ModifierInfosEtablissementBaseNumero",
                  [&] { return Service()->ModifierInfosEtablissementBaseNumero(etablissement, FGenre, info); });
}

bool TInfosExportVelmoVersENTAS::ModifierExportation(uint32_t etablissement,
                                                     const TypeExportationNewPourENT& exportation) {
  // The partner key comes from the settings themselves, so Partenaire must be set before the call:
  // another value addresses another record.
  return EcrireExportation(etablissement, exportation.Partenaire, exportation);
}

std::vector<uint32_t> TInfosExportVelmoVersENTAS::LireListeNumerosEtablissements() {
  const TypeNumerosEtablissements numeros = Service()->LireListeNumeroEtablissementsBase();
  return {numeros.begin(), numeros.end()};
}

QString TInfosExportVelmoVersENTAS::LireNomEtablissement(uint32_t etablissement) {
  // The name is taken from the record read under kSocleENTAucun, so no partner has to be known.
  return Service()
      ->LireInfosEtablissementBaseNumero(etablissement, FGenre, QString::fromUtf16(kSocleENTAucun))
      .NomEtRNE;
}

bool TInfosExportVelmoVersENTAS::ActivationExportPossible(QString& titre, QString& message) {
  // Cleared before the call, so that texts left from an earlier call do not survive when this one
  // raises.
  titre.clear();
  message.clear();
  return Ecriture("ActivationExportPossible", [&] { return Service()->ActivationExportPossible(titre, message); });
}

TypeErreurExportENT TInfosExportVelmoVersENTAS::LireInformationSocle(const QString& socleENT, bool,
                                                                     TypeInformationsSocleENT& infos,
                                                                     QString& message) {
  // Both outputs are reset before Service(), which may raise; the exception passes on and the
  // caller then holds no stale values.
  infos = {};
  message.clear();
  const IPtr<IServiceASParametresTacheAuto> service = Service();
  const TypeNumerosEtablissements numeros = service->LireListeNumeroEtablissementsBase();
  const TypeErreurExportENT erreur = service->LireInformationSoclePourEtablissements(socleENT, numeros, infos, message);
  // A successful read without authorisation becomes an error of its own. Other error codes pass
  // unchanged, whatever Autorisation holds.
  if (erreur == TypeErreurExportENT::EEE_OK && !infos.Autorisation) return TypeErreurExportENT::EEE_ENTNonAutorise;
  return erreur;
}

IPtr<IGUIChoixRepertoire> TInfosExportVelmoVersENTAS::GetChoixRepertoire() {
  return FServeur ? FServeur->GUIChoixRepertoire(false, 0) : nullptr;
}

bool TInfosExportVelmoVersENTAS::EstUneBaseClient() {
  // A failed call counts as a client base: the default here is true, not the false of the writing
  // operations.
  return OuDefaut("EstUneBaseClient", true, [&] { return Service()->EstUneBaseClient(); });
}

TypeDeclencheurTacheAuto TInfosExportVelmoVersENTAS::LireDeclencheurClientServeur(uint32_t etablissement) {
  return LireDeclencheur(etablissement, GetSujet());
}

bool TInfosExportVelmoVersENTAS::ModifierDeclencheurClientServeur(uint32_t etablissement,
                                                                  const TypeDeclencheurTacheAuto& declencheur) {
  return ModifierDeclencheur(etablissement, GetSujet(), declencheur);
}

TypeExportationNewPourENT TInfosExportVelmoVersENTAS::LireExportationClientServeur(uint32_t etablissement) {
  return LireExportation(etablissement, GetSujet());
}

bool TInfosExportVelmoVersENTAS::ModifierExportationClientServeur(uint32_t etablissement,
                                                                  const TypeExportationNewPourENT& exportation) {
  // The record is found by GetSujet(), whatever exportation.Partenaire holds, unlike in
  // ModifierExportation.
  return EcrireExportation(etablissement, GetSujet(), exportation);
}

bool TInfosExportVelmoVersENTAS::ModifierHebergementOuChemin(uint32_t etablissement, TypeExportGenre genreParam,
                                                             const QString& valeur) {
  // genre selects the record, while genreParam still decides which field is written.
  const TypeExportGenre genre = GenreDuRecord(genreParam);
  TypeInfoEtablissementPourExportAuto info =
      Service()->LireInfosEtablissementBaseNumero(etablissement, genre, GetSujet());
  // Installed and hosted genres share a record, so writing a folder clears the hosting number,
  // while writing a hosting number keeps the folder. With Brelcam2012Heberge and "42", the
  // Brelcam2012 record gets Hebergement "42"; a later folder written for Brelcam2012 empties it
  // again.
  if (EstHeberge(genreParam)) {
    info.Hebergement = valeur;
  } else {
    info.Hebergement.clear();
    info.PathExport = valeur;
  }
  return Ecriture("ModifierInfosEtablissementBaseNumero",
                  [&] { return Service()->ModifierInfosEtablissementBaseNumero(etablissement, genre, info); });
}

QString TInfosExportVelmoVersENTAS::LireHebergementOuChemin(uint32_t etablissement, TypeExportGenre genre) {
  // The record must be chosen as in ModifierHebergementOuChemin, otherwise the value read would
  // not be the one written.
  const TypeInfoEtablissementPourExportAuto info =
      Service()->LireInfosEtablissementBaseNumero(etablissement, GenreDuRecord(genre), GetSujet());
  return EstHeberge(genre) ? info.Hebergement : info.PathExport;
}

QString TInfosExportVelmoVersENTAS::LireSocleENTActif(TypeExportTache typeTache) {
  return OuDefaut("RechercherSocleENTActif", QString::fromUtf16(kSocleENTAucun),
                  [&] { return Service()->RechercherSocleENTActif(typeTache); });
}

bool TInfosExportVelmoVersENTAS::TousEtabsEnsembles(TypeExportGenre) {
  // Exactly one establishment answers false without reading the settings; otherwise the flag
  // stored for the principal establishment decides for the whole base.
  if (Service()->LireListeNumeroEtablissementsBase().size() == 1) return false;
  return LireExportationClientServeur(GetNumeroEtablissementPrincipal()).TousEtabsEnsembles;
}

QStringList TInfosExportVelmoVersENTAS::LireListeSoclesENT() {
  IInformationApplication* application = FServeur ? FServeur->InformationApplication() : nullptr;
  // Without application information the list is that of France.
  return SoclesENTDuPays(application ? application->Pays() : FRANCE);
}

void TInfosExportVelmoVersENTAS::ConfigurationExport(TypeExportGenre genre) {
  AfficherInformation(SParametresExportIndisponibles.Charger(), TitreExport(genre));
}

bool TInfosExportVelmoVersENTAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IExportVelmoVersENT_Kel, IExportVelmoVersENT>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TExportAutomatiseAS::ConfigurerExport(TGestionServeurAdministre* serveur, TypeExportGenre genre) {
  IPtr<TInfosExportVelmoVersENTAS> infos;
  try {
    // The try block covers construction alone, so an exception raised by the displayer is not
    // turned into the "unavailable" message.
    infos = Creer<TInfosExportVelmoVersENTAS>(serveur, genre);
  } catch (const std::exception& e) {
    // A server without the automatic tasks service (or that cannot be
    // read) has no settings to show.
    qCWarning(lcExportAuto) << "export automatisé :" << e.what();
    AfficherInformation(SParametresExportIndisponibles.Charger(), TitreExport(genre));
    return;
  }
  // The displayer receives a raw pointer while infos holds the object for the length of this call;
  // one that keeps it longer needs its own IPtr.
  if (FAfficherExport)
    FAfficherExport(infos.get());
  else
    infos->ConfigurationExport(genre);
}

bool TExportAutomatiseAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IExportAutomatiseAS>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
