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
  return genre == TypeExportGenre::Brelcam2012 || genre == TypeExportGenre::Brelcam2012Heberge
             ? TypeExportGenre::Brelcam2012
             : TypeExportGenre::Brelcam;
}

// Runs a remote operation; its failure is traced and gives the default.
template <class T, class F>
T OuDefaut(const char* operation, T defaut, F&& f) {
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
  return OuDefaut(operation, false, std::forward<F>(f));
}

}  // namespace

TInfosExportVelmoVersENTAS::TInfosExportVelmoVersENTAS(TGestionServeurAdministre* serveur, TypeExportGenre genre)
    : TObjetInterfacable(true), FServeur(serveur), FGenre(genre) {
  FInfosBase = Service()->LireInfosBasePourExportAuto();
  IInformationApplication* application = FServeur ? FServeur->InformationApplication() : nullptr;
  FModeProduit = application && application->Produit() != POV_VELMO ? 1 : 0;
}

IPtr<IServiceASParametresTacheAuto> TInfosExportVelmoVersENTAS::Service() const {
  if (!FServeur) throw Exception(u"Aucun serveur administré."_qs);
  return FServeur->GetService<IServiceASParametresTacheAuto>();
}

TypeDeclencheurTacheAuto TInfosExportVelmoVersENTAS::LireDeclencheur(uint32_t AEtablissement, const QString& ASujet) {
  return Service()->LireDeclencheurAuto(AEtablissement, FGenre, ASujet);
}

bool TInfosExportVelmoVersENTAS::ModifierDeclencheur(uint32_t AEtablissement, const QString& ASujet,
                                                     const TypeDeclencheurTacheAuto& ADeclencheur) {
  return Ecriture("ModifierDeclencheurAuto", [&] {
    Service()->ModifierDeclencheurAuto(AEtablissement, FGenre, ASujet, ADeclencheur);
    return true;
  });
}

TypeExportationNewPourENT TInfosExportVelmoVersENTAS::LireExportation(uint32_t AEtablissement,
                                                                      const QString& APartenaire) {
  return Service()->LireInfosEtablissementBaseNumero(AEtablissement, FGenre, APartenaire).SocleENT;
}

bool TInfosExportVelmoVersENTAS::EcrireExportation(uint32_t etablissement, const QString& partenaire,
                                                   const TypeExportationNewPourENT& e) {
  // The read's failure reaches the caller.
  TypeInfoEtablissementPourExportAuto info =
      Service()->LireInfosEtablissementBaseNumero(etablissement, FGenre, partenaire);
  info.SocleENT = e;
  return Ecriture("ModifierInfosEtablissementBaseNumero",
                  [&] { return Service()->ModifierInfosEtablissementBaseNumero(etablissement, FGenre, info); });
}

bool TInfosExportVelmoVersENTAS::ModifierExportation(uint32_t AEtablissement,
                                                     const TypeExportationNewPourENT& AExportation) {
  return EcrireExportation(AEtablissement, AExportation.Partenaire, AExportation);
}

std::vector<uint32_t> TInfosExportVelmoVersENTAS::LireListeNumerosEtablissements() {
  const TypeNumerosEtablissements numeros = Service()->LireListeNumeroEtablissementsBase();
  return {numeros.begin(), numeros.end()};
}

QString TInfosExportVelmoVersENTAS::LireNomEtablissement(uint32_t AEtablissement) {
  return Service()
      ->LireInfosEtablissementBaseNumero(AEtablissement, FGenre, QString::fromUtf16(kSocleENTAucun))
      .NomEtRNE;
}

bool TInfosExportVelmoVersENTAS::ActivationExportPossible(QString& ATitre, QString& AMessage) {
  ATitre.clear();
  AMessage.clear();
  return Ecriture("ActivationExportPossible", [&] { return Service()->ActivationExportPossible(ATitre, AMessage); });
}

TypeErreurExportENT TInfosExportVelmoVersENTAS::LireInformationSocle(const QString& ASocleENT, bool,
                                                                     TypeInformationsSocleENT& AInfos,
                                                                     QString& AMessage) {
  AInfos = {};
  AMessage.clear();
  const IPtr<IServiceASParametresTacheAuto> service = Service();
  const TypeNumerosEtablissements numeros = service->LireListeNumeroEtablissementsBase();
  const TypeErreurExportENT erreur =
      service->LireInformationSoclePourEtablissements(ASocleENT, numeros, AInfos, AMessage);
  if (erreur == TypeErreurExportENT::EEE_OK && !AInfos.Autorisation) return TypeErreurExportENT::EEE_ENTNonAutorise;
  return erreur;
}

IPtr<IGUIChoixRepertoire> TInfosExportVelmoVersENTAS::GetChoixRepertoire() {
  return FServeur ? FServeur->GUIChoixRepertoire(false, 0) : nullptr;
}

bool TInfosExportVelmoVersENTAS::EstUneBaseClient() {
  return OuDefaut("EstUneBaseClient", true, [&] { return Service()->EstUneBaseClient(); });
}

TypeDeclencheurTacheAuto TInfosExportVelmoVersENTAS::LireDeclencheurClientServeur(uint32_t AEtablissement) {
  return LireDeclencheur(AEtablissement, GetSujet());
}

bool TInfosExportVelmoVersENTAS::ModifierDeclencheurClientServeur(uint32_t AEtablissement,
                                                                  const TypeDeclencheurTacheAuto& ADeclencheur) {
  return ModifierDeclencheur(AEtablissement, GetSujet(), ADeclencheur);
}

TypeExportationNewPourENT TInfosExportVelmoVersENTAS::LireExportationClientServeur(uint32_t AEtablissement) {
  return LireExportation(AEtablissement, GetSujet());
}

bool TInfosExportVelmoVersENTAS::ModifierExportationClientServeur(uint32_t AEtablissement,
                                                                  const TypeExportationNewPourENT& AExportation) {
  return EcrireExportation(AEtablissement, GetSujet(), AExportation);
}

bool TInfosExportVelmoVersENTAS::ModifierHebergementOuChemin(uint32_t AEtablissement, TypeExportGenre AGenre,
                                                             const QString& AValeur) {
  const TypeExportGenre genre = GenreDuRecord(AGenre);
  TypeInfoEtablissementPourExportAuto info =
      Service()->LireInfosEtablissementBaseNumero(AEtablissement, genre, GetSujet());
  if (EstHeberge(AGenre)) {
    info.Hebergement = AValeur;
  } else {
    info.Hebergement.clear();
    info.PathExport = AValeur;
  }
  return Ecriture("ModifierInfosEtablissementBaseNumero",
                  [&] { return Service()->ModifierInfosEtablissementBaseNumero(AEtablissement, genre, info); });
}

QString TInfosExportVelmoVersENTAS::LireHebergementOuChemin(uint32_t AEtablissement, TypeExportGenre AGenre) {
  const TypeInfoEtablissementPourExportAuto info =
      Service()->LireInfosEtablissementBaseNumero(AEtablissement, GenreDuRecord(AGenre), GetSujet());
  return EstHeberge(AGenre) ? info.Hebergement : info.PathExport;
}

QString TInfosExportVelmoVersENTAS::LireSocleENTActif(TypeExportTache ATypeTache) {
  return OuDefaut("RechercherSocleENTActif", QString::fromUtf16(kSocleENTAucun),
                  [&] { return Service()->RechercherSocleENTActif(ATypeTache); });
}

bool TInfosExportVelmoVersENTAS::TousEtabsEnsembles(TypeExportGenre) {
  if (Service()->LireListeNumeroEtablissementsBase().size() == 1) return false;
  return LireExportationClientServeur(GetNumeroEtablissementPrincipal()).TousEtabsEnsembles;
}

QStringList TInfosExportVelmoVersENTAS::LireListeSoclesENT() {
  IInformationApplication* application = FServeur ? FServeur->InformationApplication() : nullptr;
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
    infos = Creer<TInfosExportVelmoVersENTAS>(serveur, genre);
  } catch (const std::exception& e) {
    // A server without the automatic tasks service (or that cannot be
    // read) has no settings to show.
    qCWarning(lcExportAuto) << "export automatisé :" << e.what();
    AfficherInformation(SParametresExportIndisponibles.Charger(), TitreExport(genre));
    return;
  }
  if (FAfficherExport)
    FAfficherExport(infos.get());
  else
    infos->ConfigurationExport(genre);
}

bool TExportAutomatiseAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IExportAutomatiseAS>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
