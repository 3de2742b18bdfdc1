// The options, journal, publication, information and security services of
// an administered server as the tests serve them: the options service
// answers a scripted text and records what it receives; the journal service
// answers scripted journals (journal k holding the events "k.0" to
// "k.(n-1)", chained by "JOURNALSUIVANT") and records the calls; the
// publication service keeps its settings and its in-service flag, refuses
// every setter while in service and raises the refusals scripted for
// putting the base into and out of service; the information service answers
// scripted connected users, removes a disconnected one and records what it
// is asked; the security service keeps the settings and entries as it
// receives them, answers scripted workstations and saturation dates, and
// may refuse the entries it is sent; the remote administration service
// keeps its settings, blocks and activation message, restores scripted
// defaults, may refuse its settings and records every list it receives; the
// application-administration service keeps the labels and the error-report
// setting, and hands the stop and the new labels to whoever serves it; the
// backup and archiving service keeps both records, restores scripted
// defaults, answers scripted folder checks and records every call; the
// SMTP settings service keeps the settings, mail settings and profiles of a
// served base, tells a test's callback a scripted outcome and records every
// call.
//
//   auto* options = Creer<test::TServiceOptionsDynamiquesEssai>();
//   options->flux = u"<root/>"_qs;
//   proxies.AjouterProxy(Creer<test::TProxyServiceLocalEssai>(IServiceASOptionsDynamiquesServeur::IID, options));
#pragma once

#include "contrats/administration_applicatif_serveur_contrat.h"
#include "contrats/administration_distance_contrat.h"
#include "contrats/archivage_sauvegarde_contrat.h"
#include "contrats/fichier_base_contrat.h"
#include "contrats/fichier_base_tremline_contrat.h"
#include "contrats/infos_serveur_contrat.h"
#include "contrats/journal_evenements_serveur_contrat.h"
#include "contrats/messagerie_contrat.h"
#include "contrats/parametres_envoi_email.h"
#include "contrats/options_dynamiques_serveur_contrat.h"
#include "contrats/publication_serveur_contrat.h"
#include "contrats/securite_serveur_tcp_contrat.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "platform/systeme/dossier_confine.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "serialisation/metadata/resultat.h"
#include "testing/contrats/objets_essai.h"
#include "testing/journal_evenements_essai.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace orvane::test {

class TServiceOptionsDynamiquesEssai : public TObjetInterfacable, public IServiceASOptionsDynamiquesServeur {
 public:
  TServiceOptionsDynamiquesEssai() : TObjetInterfacable(true) {}

  QString GetFluxXML() override {
    ++lectures;
    if (enPanne) throw Exception(u"appel en échec"_qs);
    return flux;
  }
  void SetFluxXML(const QString& fluxXML, std::span<const QString> optionsASauvegarder,
                  std::span<const QString> fichiersOptionsASupprimer) override {
    ++envois;
    recu = fluxXML;
    aSauvegarder = QStringList(optionsASauvegarder.begin(), optionsASauvegarder.end());
    aSupprimer = QStringList(fichiersOptionsASupprimer.begin(), fichiersOptionsASupprimer.end());
  }

  QString flux;
  bool enPanne = false;
  int lectures = 0;
  int envois = 0;
  QString recu;
  QStringList aSauvegarder;
  QStringList aSupprimer;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceASOptionsDynamiquesServeur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

class TServiceJournalEvenementsEssai : public TObjetInterfacable, public IServiceFournisseurJournalEvenements {
 public:
  struct Journal {
    int32_t evenements;
    bool suivant;
  };

  TServiceJournalEvenementsEssai() : TObjetInterfacable(true) {}

  // The scripted text when one is set, else the scripted journal (empty
  // beyond the last one).
  QString GetJournal(std::span<const QString> categories, int32_t indiceJournal) override {
    appels << u"GetJournal(%1, %2)"_qs.arg(QStringList(categories.begin(), categories.end()).join(u','))
                  .arg(indiceJournal);
    if (!texte.isNull()) return texte;
    if (indiceJournal < 0 || indiceJournal >= static_cast<int32_t>(journaux.size())) return QString();
    const Journal& j = journaux[static_cast<size_t>(indiceJournal)];
    return TexteJournal(indiceJournal, j.evenements, j.suivant);
  }
  QString GetExtractionJournal(std::span<const TypeChampDescripteur> descripteur) override {
    QStringList champs;
    for (const TypeChampDescripteur& c : descripteur) champs << u"%1:%2:%3"_qs.arg(c.Tag).arg(c.Identifiant, c.Valeur);
    appels << u"GetExtractionJournal(%1)"_qs.arg(champs.join(u','));
    return texte;
  }

  std::vector<Journal> journaux;
  QString texte;
  QStringList appels;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceFournisseurJournalEvenements>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The text of a setter refused while the base is in service.
inline constexpr char16_t kRefusPublicationEnService[] =
    u"Les paramètres de publication ne peuvent pas être modifiés pendant la mise en service.";
// The text of a multicast group that is not an IPv4 address.
inline constexpr char16_t kRefusGroupeMulticast[] = u"Groupe multicast refusé par le serveur : %1";

// The publication service: each call is recorded as one JSON object (its
// method and arguments) in appels and handed to surAppel. Putting into and
// out of service first raises the next refusal of its sequence, when one is
// left; otherwise it changes the in-service flag. The multicast group is
// kept as the console validates it, every part decimal.
class TServicePublicationEssai : public TObjetInterfacable, public IServiceASPublicationServeur {
 public:
  TServicePublicationEssai();

  // What InitialiserParametres restores.
  static TypeParametresPublication ParametresParDefaut();

  TypeParametresPublication GetParametresPublication() override;
  void SetActiverUDP(bool activer) override;
  void SetPortUDP(uint16_t portUDP) override;
  void SetAdresseGroupeMulticastIPV4(const QString& adresseParam) override;
  void SetPortTCP(uint16_t portTCP) override;
  void SetAdresseEcoute(const QString& adresseEcoute) override;
  void Reserve6() override;
  void InitialiserParametres() override;
  void MettreEnService(const TypeContexteActivation& contexte) override;
  void ArreterMiseEnService(const TypeContexteDesactivation& contexte) override;
  TypeInfosEtatServeur GetInfosEtatServeur() override;
  void Reserve11() override;

  TypeParametresPublication parametres;
  bool actif = false;
  std::deque<std::unique_ptr<EExceptionSerialisable>> refusMiseEnService;
  std::deque<std::unique_ptr<EExceptionSerialisable>> refusArret;
  std::vector<QJsonObject> appels;
  std::function<void(const QJsonObject&)> surAppel;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceASPublicationServeur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  void Noter(const QJsonObject& appel);
  // Raises while the base is in service.
  void VerifierModifiable();
  // Raises the next refusal of the sequence, when one is left, the call
  // recorded with it.
  void Refuser(std::deque<std::unique_ptr<EExceptionSerialisable>>& refus, QJsonObject& appel);
};

// What a base-file service tells of its base: GetInfosAProposBase's
// answers and GetDonneesQuantitativesBaseKel's counts.
struct TAProposBaseEssai {
  QString commentaire;
  TypeVersion version;
  TypeProduitOrvane produit = POV_NONASSIGNE;
  QString taille;
  QString date;
  double dateModification = 0;
  TEventsBase evenements;
  bool droitCommentaire = false;
  TypeInfoParametresGrille grille{};
  TypeTableauDonneesQuantitativesBaseKel donnees{};
};

// The deepest folder below a mask's folder that the search of backups enters.
inline constexpr int32_t kProfondeurRechercheEssai = 8;

// The base-file services of a data server over a file tree: the loaded
// base's state and the recent bases are fields a test sets; a path is
// turned into the names of a file of the tree by resoudre (which raises
// Exception to refuse it) and every file is reached through the tree.
// ChargerBase of a file of the tree loads it (a missing file raises
// EExceptionGestionFichierADistance) and answers traces; CreerCopieDeLaBase
// answers the loaded file's bytes (at most tailleMaxCopie);
// FabriquerArchiveBase answers the named file's bytes (at most
// tailleMaxCopie) and records the annex kinds asked by name;
// GetNomEtablissement and GetRneEtablissement answer etablissement and rne;
// DechiffrerArchiveBase, CreerBaseVide and DecompacterArchiveBase write
// their target file; ChargerBase in the example context reads nothing and
// loads the save-as name (the file's own when empty); GetInfosAProposBase and GetDonneesQuantitativesBaseKel
// answer aPropos. Each call is recorded as one JSON object in appels and
// handed to surAppel, then raises the next refusal scripted for its method,
// when one is left. The other methods of the product family's contract
// answer empty values. The files the server knows of: the base in memory is
// the loaded one; putting a file (or a new empty base) into service loads
// it under the name asked (the file's own when empty); the pertinent annex
// kinds are those asked that annexesPertinentes holds. The search of
// backups and archives lists the tree by masks and reads each file's card
// from a sidecar.
class TServiceFichierBaseEssai : public TObjetInterfacable,
                                 public IServiceASFichierBase,
                                 public IServiceASFichierBaseTremline,
                                 public IServiceInfosFichiersServeur,
                                 public IServiceRechercheSauvegardeArchivage {
 public:
  // The names below the tree's root of a path; raises Exception to refuse it.
  using TResolution = std::function<QStringList(const QString& chemin)>;

  TServiceFichierBaseEssai(std::shared_ptr<const plateforme::TDossierConfine> arbre, TResolution resoudre);

  void GetInfos(TypeInfosBaseChargee& infosBaseChargee,
                TypeInfosDernieresBasesOuvertesAS& infosDerniereBaseOuvertes) override;
  void ChargerBase(const QString& nomFichier, const QString& nomFichierEnregistrerSous, bool modeConversionForcee,
                   bool contexteBaseExemple, QString& tracesDebugNetBase) override;
  void FermerBase() override;
  void EnregistrerBase() override;
  void EnregistrerBaseSous(const QString& nomFichierBase) override;
  TBytes CreerCopieDeLaBase() override;
  void SetMaxDernieresBasesOuvertesVisibles(int32_t max) override;
  void DechiffrerArchiveBase(const QString& nomArchiveChiffree, const QString& nomBaseDechiffree) override;

  void CreerBaseVide(const TypeParametresGrilleNouvelleBase& parametrage, const QString& nomFichier) override;
  TBytes FabriquerArchiveBase(const QString& nomFichierBase, TypeFichiersAnnexesArchives typeFichiersSuppl,
                              int32_t nbJoursValiditeBase) override;
  bool DecompacterArchiveBase(const QString& nomFichierArchive, const QString& nomFichierBaseDecompactee,
                              const QString& extensionBase) override;
  QString GetNomEtablissement() override;
  QString GetRneEtablissement() override;
  void GetInfosAProposBase(QString& commentaireBase, TypeVersion& versionFichierBase,
                           TypeProduitOrvane& produitFichierBase, QString& strTailleFichier,
                           QString& strDateModification, double& dateModificationParam, TEventsBase& eventBases,
                           bool& droitDeModifierCommentaire, TypeInfoParametresGrille& infoParametresGrille) override;
  void ModifierCommentaireBase(const QString& commentaireBase) override;
  TypeTableauDonneesQuantitativesBaseKel GetDonneesQuantitativesBaseKel() override;
  void FabriquerArchiveBaseLocale(const QString& nomFichierBase, const QString& nomFichierArchive,
                                  TypeFichiersAnnexesArchives typeFichiersSuppl) override;

  // The reserved slots raise.
  void Reserve1() override;
  void Reserve2() override { Reserve1(); }
  void Reserve3() override { Reserve1(); }
  void Reserve4() override { Reserve1(); }
  void Reserve5() override { Reserve1(); }
  QString NomCompletBaseEnMemoire() override;
  void ChangerBaseServeurEnService(const QString& nomFichierCompletACharger,
                                   const QString& nomFichierSeulOuCompletAEnregistrerSous,
                                   TypesActionAFaireAvant faireAvant) override;
  // The card of the base in memory: carteEnMemoire (empty without a base).
  QString CarteIdentiteBaseEnMemoire() override;
  // Recorded; the file stays.
  void SupprimerFichier(const QString& nomFichierComplet) override;
  void CreerEtChargerBaseVideServeurEnService(
      const QString& nomFichierSeulOuCompletAEnregistrerSous,
      const TypeParametresGrilleNouvelleBase& parametresGrilleNouvelleBase) override;
  TypeFichiersAnnexesArchives FichiersAnnexesArchivesPertinentsBaseEnMemoire(
      TypeFichiersAnnexesArchives fichiersAnnexesArchive) override;

  // The tree's files whose name matches a mask's ("*" and "?", case
  // ignored), in its folder and, with its flag, in the folders below (at
  // most kProfondeurRechercheEssai levels); names sorted within a folder; a
  // file matched by an earlier mask is not listed again; a folder that
  // cannot be listed gives nothing. Dates are the files' last writes.
  void GetListeBases(std::span<const QString> tabMasqueFichierComplet, std::span<const uint8_t> tabAvecSousrepertoire,
                     TypeTableauNomsFichiers& tabNomFichierComplet, TypeTableauIndicesMasques& tabIndiceMasque,
                     TypeTableauDatesFichiers& tabDateHeureFichier) override;
  // The card is the file's sidecar (its name followed by ".carte", at most
  // 1 MiB); without one, a file that holds something is a base without card
  // (true, no card) and an empty or missing one no base (false).
  bool GetInfosBase(const QString& nomFichierCompletSauvegarde, const QString& nomBaseOriginale,
                    QString& carteIdentite) override;

  TypeInfosBaseChargee infos;
  // What CarteIdentiteBaseEnMemoire answers while a base is loaded.
  QString carteEnMemoire;
  TypeFichiersAnnexesArchives annexesPertinentes;
  TypeInfosDernieresBasesOuvertesAS dernieres;
  // What ChargerBase answers.
  QString traces;
  // DecompacterArchiveBase answers false (and writes nothing) when unset.
  bool decompacter = true;
  // The archives given to DecompacterArchiveBase are the console's examples:
  // answered as decompressed without reading them or writing anything.
  bool exemplesDuPoste = false;
  int64_t tailleMaxCopie = int64_t{1} << 40;
  TAProposBaseEssai aPropos;
  // The establishment's name and number stored in the base.
  QString etablissement;
  QString rne;
  // By method name, in order.
  std::map<QString, std::deque<std::unique_ptr<EExceptionSerialisable>>> refus;
  std::vector<QJsonObject> appels;
  std::function<void(const QJsonObject&)> surAppel;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceASFichierBase, IServiceASFichierBaseTremline, IServiceInfosFichiersServeurCP,
                              IServiceInfosFichiersServeur, IServiceRechercheSauvegardeArchivage>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Records the call, then raises the method's next refusal.
  void Noter(QJsonObject appel);
  QStringList Noms(const QString& chemin) const;
  // The tree; raises Exception without one.
  const plateforme::TDossierConfine& Arbre() const;
  // Writes the file of that path (new, or replacing the old one whole).
  void Ecrire(const QString& chemin, const QByteArray& octets) const;
  // The loaded base becomes that file, first of the recent bases.
  void Charger(const QString& nom);

  std::shared_ptr<const plateforme::TDossierConfine> FArbre;
  TResolution FResoudre;
};

// The code of the exception that GenererException raises.
inline constexpr int32_t kCodeExceptionAdministrationEssai = 7124;

class TServiceAdministrationApplicatifEssai : public TObjetInterfacable,
                                              public IServiceAdministrationApplicatifServeur {
 public:
  TServiceAdministrationApplicatifEssai() : TObjetInterfacable(true) {}

  // Recorded, then surStopper.
  void StopperApplication() override {
    Noter({{u"methode"_qs, u"StopperApplication"_qs}});
    if (surStopper) surStopper();
  }
  // Kept and recorded, then surLibelles.
  void AffecterLibelles(const QString& nomParam, const QString& descriptifParam) override {
    nom = nomParam;
    descriptif = descriptifParam;
    Noter({{u"methode"_qs, u"AffecterLibelles"_qs}, {u"nom"_qs, nomParam}, {u"descriptif"_qs, descriptifParam}});
    if (surLibelles) surLibelles(nomParam, descriptifParam);
  }
  bool GetConfigRapportErreur() override {
    Noter({{u"methode"_qs, u"GetConfigRapportErreur"_qs}});
    return RapportErreurAuto;
  }
  // Recorded; refused with RefusRapportErreur when it is not empty, kept otherwise.
  void SetConfigRapportErreur(bool activeAuto) override {
    Noter({{u"methode"_qs, u"SetConfigRapportErreur"_qs}, {u"active_auto"_qs, activeAuto}});
    if (!RefusRapportErreur.isEmpty()) throw Exception(RefusRapportErreur);
    RapportErreurAuto = activeAuto;
  }
  void GenererException() override {
    Noter({{u"methode"_qs, u"GenererException"_qs}});
    throw EErreurEssai(u"Exception de test du serveur"_qs, kCodeExceptionAdministrationEssai);
  }

  // The methods called, in order.
  QStringList Appels;
  bool RapportErreurAuto = false;
  QString RefusRapportErreur;
  QString nom;
  QString descriptif;
  std::function<void(const QJsonObject&)> surAppel;
  std::function<void()> surStopper;
  std::function<void(const QString&, const QString&)> surLibelles;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceAdministrationApplicatifServeur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  void Noter(const QJsonObject& appel) {
    Appels << appel.value(u"methode"_qs).toString();
    if (surAppel) surAppel(appel);
  }
};

class TServiceInfosServeurEssai : public TObjetInterfacable, public IServiceInfosServeur {
 public:
  struct Deconnexion {
    TGUID session;
    TypeModeDeconnexionApplicatif mode;
  };

  TServiceInfosServeurEssai() : TObjetInterfacable(true) {}

  void GetInfosClientsConnectes(TypeFiltresAffSession filtresParam, bool& serveurModeExclusif,
                                TAffUtilisateurConnecteDynArray& tableau) override {
    ++lectures;
    filtres = filtresParam;
    if (enPanne) throw Exception(u"appel en échec"_qs);
    serveurModeExclusif = modeExclusif;
    tableau = lignes;
  }
  // Recorded, then the rows of that session removed.
  void DeconnecterClientConnecte(const TGUID& idSessionUtilisateur, TypeModeDeconnexionApplicatif mode) override {
    deconnexions.push_back({idSessionUtilisateur, mode});
    std::erase_if(lignes, [&](const TypeAffUtilisateurConnecte& l) { return l.IdSession == idSessionUtilisateur; });
  }
  void DemanderInfosClients(const TypeSessionsClients& clientsSuspects) override {
    demandesInfos.push_back(clientsSuspects);
  }
  void NombreClientsConnectes(int32_t& nbClients, int32_t& nbRelais) override {
    nbRelais = static_cast<int32_t>(
        std::count_if(lignes.begin(), lignes.end(), [](const auto& l) { return l.GenreClient == GAI_Relais; }));
    nbClients = static_cast<int32_t>(lignes.size()) - nbRelais;
  }
  void GetModeExclusifServeur(bool& serveurModeExclusif) override { serveurModeExclusif = modeExclusif; }
  void SetNotifInfosClients(INotifInfosClients*) override { throw Exception(u"non servi par le double"_qs); }

  TAffUtilisateurConnecteDynArray lignes;
  bool modeExclusif = false;
  bool enPanne = false;
  int lectures = 0;
  TypeFiltresAffSession filtres;
  std::vector<Deconnexion> deconnexions;
  std::vector<TypeSessionsClients> demandesInfos;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceInfosServeur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The session of the n-th generated row: {0000000n-0000-4000-8000-00000000C0DE}
// (n in hexadecimal).
inline TGUID SessionUtilisateurConnecteEssai(uint32_t n) {
  return TGUID::FromString(u"{%1-0000-4000-8000-00000000C0DE}"_qs.arg(n, 8, 16, QChar(u'0')));
}

// n rows as a server with relays sends them: rows 50k are relays, each with
// the next 9 rows coming through it; the others are direct clients; modes,
// statuses, bases and connection times vary with the row, connected up to
// a day before maintenant. Every row names the base given, when one is; four
// bases in turn otherwise.
inline TAffUtilisateurConnecteDynArray UtilisateursConnectesGeneresEssai(int32_t n, double maintenant,
                                                                         const QString& base = {}) {
  static constexpr TypeStatutConnexion kStatuts[] = {
      TypeStatutConnexion::AutoriseModif, TypeStatutConnexion::AutoriseConsult,
      TypeStatutConnexion::AutoriseModifRestreinte, TypeStatutConnexion::NonAutorise};
  TAffUtilisateurConnecteDynArray lignes(static_cast<size_t>(std::max(n, 0)));
  TGUID relais;
  for (int32_t i = 0; i < n; ++i) {
    TypeAffUtilisateurConnecte& l = lignes[static_cast<size_t>(i)];
    const uint32_t u = static_cast<uint32_t>(i);
    l.IdSession = SessionUtilisateurConnecteEssai(u + 1);
    l.IdentUtilisateur = (u * 7919u) % 100000u;
    l.Produit = POV_VELMO;
    l.GenreUtilisateur = static_cast<uint8_t>(i % 3);
    l.Statut = kStatuts[u % 4];
    l.StrBase = base.isEmpty() ? u"Base %1"_qs.arg(i % 4) : base;
    l.GenreBaseDemandee = TypeGenreBaseDemandee::GBD_BasePubliee;
    l.StrVersion = u"VELMO 2024 - 2024.0.%1.1"_qs.arg(i % 5);
    l.HeureConnexion = maintenant - static_cast<double>((u * 37u) % 86400u) / 86400.0;
    l.ConnexionDirecte = true;
    if (i % 50 == 0) {
      relais = SessionUtilisateurConnecteEssai(0x80000000u + u);
      l.GenreClient = GAI_Relais;
      l.IdentifiantPasserelle = relais;
      l.Poste = u"RELAIS-%1 : 10.1.%2.%3"_qs.arg(i).arg(i / 250 % 250).arg(i % 250);
      continue;
    }
    l.GenreClient = GAI_Client;
    l.Poste = u"POSTE-%1 : 10.0.%2.%3"_qs.arg(i, 5, 10, QChar(u'0')).arg(i / 250 % 250).arg(i % 250);
    l.StrIdentite = u"Utilisateur %1"_qs.arg(l.IdentUtilisateur);
    if (i % 50 < 10) {
      l.ConnexionDirecte = false;
      l.IdentifiantPasserelle = relais;
    }
  }
  return lignes;
}

class TServiceSecuriteServeurTCPEssai : public TObjetInterfacable, public IServiceSecuriteServeurTCP {
 public:
  TServiceSecuriteServeurTCPEssai() : TObjetInterfacable(true) {}

  bool GetModePasDeBlackListage() override {
    Noter(u"GetModePasDeBlackListage"_qs);
    return false;
  }
  bool GetModeBlackListageMachine() override {
    Noter(u"GetModeBlackListageMachine"_qs);
    return false;
  }
  TypeTableauIPPosteConnecte GetListePostesConnectes() override {
    Noter(u"GetListePostesConnectes"_qs);
    return postes;
  }
  TypeTableauDatesSaturation GetDatesSaturation() override {
    Noter(u"GetDatesSaturation"_qs);
    return dates;
  }
  int32_t GetNiveauSecurite() override {
    Noter(u"GetNiveauSecurite"_qs);
    return niveau;
  }
  void GetParametres(int32_t& niveauSecurite, bool& filtrageDesApplications, bool& gererParInterdiction,
                     TypeParametreInterdictionApplication& interdictionApplication,
                     TypeTableauIPBlackListage& listeIPBlackListage) override {
    Noter(u"GetParametres"_qs);
    niveauSecurite = niveau;
    filtrageDesApplications = filtrage;
    gererParInterdiction = parInterdiction;
    interdictionApplication = interdiction;
    listeIPBlackListage = entrees;
  }
  void SetModePasDeBlackListage(bool) override { Noter(u"SetModePasDeBlackListage"_qs); }
  void SetModeBlackListageMachine(bool) override { Noter(u"SetModeBlackListageMachine"_qs); }
  void SetNiveauSecurite(int32_t niveauSecurite) override {
    Noter(u"SetNiveauSecurite"_qs);
    niveau = niveauSecurite;
  }
  void SetOptionsSecurite(bool filtrageDesApplications, bool gererParInterdiction) override {
    Noter(u"SetOptionsSecurite"_qs);
    filtrage = filtrageDesApplications;
    parInterdiction = gererParInterdiction;
  }
  void SetInterdictionApplication(const TypeParametreInterdictionApplication& interdictionApplication) override {
    Noter(u"SetInterdictionApplication"_qs);
    interdiction = interdictionApplication;
  }
  // Refused with refusListe when it is set; the entries are then unchanged.
  void SetListeIPBlackListage(const TypeTableauIPBlackListage& listeIPBlackListage) override {
    Noter(u"SetListeIPBlackListage"_qs);
    if (!refusListe.isEmpty()) throw Exception(refusListe);
    entrees = listeIPBlackListage;
  }
  // The workstations are no longer suspended.
  void EffacerBlackList() override {
    Noter(u"EffacerBlackList"_qs);
    for (TypeIPPosteConnecte& poste : postes) poste.EnBlackListe = false;
  }

  int32_t niveau = 0;
  bool filtrage = false;
  bool parInterdiction = false;
  TypeParametreInterdictionApplication interdiction{};
  TypeTableauIPBlackListage entrees;
  TypeTableauIPPosteConnecte postes;
  TypeTableauDatesSaturation dates;
  QString refusListe;
  // The methods called, in order.
  QStringList appels;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceSecuriteServeurTCP>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  void Noter(const QString& methode) { appels << methode; }
};

// The remote administration service: the settings and blocks it holds,
// the activation message it answers, the values InitialiserParametres
// restores, and the refusal of SetParametresAdministration (empty:
// accepted). Every list it is sent is kept whole, in order.
class TServiceAdministrationDistanceEssai : public TObjetInterfacable, public IServiceASAdministrationDistance {
 public:
  TServiceAdministrationDistanceEssai() : TObjetInterfacable(true) {}

  void InitialiserParametres() override {
    appels << u"InitialiserParametres"_qs;
    parametres = parametresDefaut;
    liste = listeDefaut;
  }
  void GetParametresAdministration(TypeParametresAdministrationDistance& administrationDistance,
                                   TypeListeIPAutorisees& listeIPAutorisees, QString& messageParam) override {
    appels << u"GetParametresAdministration"_qs;
    administrationDistance = parametres;
    listeIPAutorisees = liste;
    messageParam = message;
  }
  // Refused with refusParametres when it is set; the settings are then unchanged.
  void SetParametresAdministration(bool activer, const QString& adresseEcoute, uint16_t portTCP) override {
    appels << u"SetParametresAdministration"_qs;
    if (!refusParametres.isEmpty()) throw Exception(refusParametres);
    parametres = {activer, adresseEcoute, portTCP};
  }
  void SetListeMasquesIpAutorisees(const TypeListeIPAutorisees& listeIPAutorisees) override {
    appels << u"SetListeMasquesIpAutorisees"_qs;
    listesRecues.push_back(listeIPAutorisees);
    liste = listeIPAutorisees;
  }

  TypeParametresAdministrationDistance parametres;
  TypeListeIPAutorisees liste;
  QString message;
  TypeParametresAdministrationDistance parametresDefaut;
  TypeListeIPAutorisees listeDefaut;
  QString refusParametres;
  std::vector<TypeListeIPAutorisees> listesRecues;
  // The methods called, in order.
  QStringList appels;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceASAdministrationDistance>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// A call of a double: recorded in appels, handed to surAppel, then refused
// with the text that refus holds for its method, when it holds one.
inline void NoterAppelEssai(const QJsonObject& appel, std::vector<QJsonObject>& appels,
                            const std::function<void(const QJsonObject&)>& surAppel,
                            const std::map<QString, QString>& refus) {
  appels.push_back(appel);
  if (surAppel) surAppel(appel);
  if (const auto r = refus.find(appel.value(u"methode"_qs).toString()); r != refus.end()) throw Exception(r->second);
}

// A record of the backup and archiving service as one JSON object (the
// lines of "fichier_appels").
inline QJsonObject JsonParametresArchivageEssai(const TypeParametresArchivage& p) {
  return {{u"actif"_qs, p.ArchivageActif},           {u"heure"_qs, p.HeureArchivage},
          {u"nombre"_qs, p.NombreArchivesMax},       {u"repertoire"_qs, p.RepertoireArchivage},
          {u"prochain"_qs, p.DateProchainArchivage}, {u"photos"_qs, p.AvecPhoto},
          {u"documents_joints"_qs, p.AvecDocJoint},  {u"lettres"_qs, p.AvecLettreEnvoyee}};
}
inline QJsonObject JsonParametresSauvegardeEssai(const TypeParametresSauvegarde& p) {
  return {{u"active"_qs, p.SauvegardeActive},
          {u"frequence"_qs, p.FrequenceSauvegarde},
          {u"repertoire"_qs, p.RepertoireSauvegarde},
          {u"compteur"_qs, p.CompteurDerniereSauvegarde},
          {u"derniere"_qs, p.DateDerniereSauvegarde}};
}

// The backup and archiving service: the two records and the support-context
// flag it answers, the defaults that the three Initialiser… restore, the
// answers of the folder checks (the folders themselves for the Verifier…),
// and, by method name, the text with which every call of that method is
// refused. Each call is recorded as one JSON object in appels and handed
// to surAppel before any refusal.
class TServiceArchivageSauvegardeEssai : public TObjetInterfacable, public IServiceASArchivageEtSauvegarde {
 public:
  TServiceArchivageSauvegardeEssai() : TObjetInterfacable(true) {}

  void GetInfos(TypeParametresArchivage& parametresArchivage, TypeParametresSauvegarde& parametresSauvegarde,
                bool& contexteSAVBaseClient) override {
    Noter({{u"methode"_qs, u"GetInfos"_qs}});
    parametresArchivage = archivage;
    parametresSauvegarde = sauvegarde;
    contexteSAVBaseClient = contexteSAV;
  }
  QString VerifierRepertoireArchivage() override {
    Noter({{u"methode"_qs, u"VerifierRepertoireArchivage"_qs}});
    return archivage.RepertoireArchivage;
  }
  QString VerifierRepertoireSauvegarde() override {
    Noter({{u"methode"_qs, u"VerifierRepertoireSauvegarde"_qs}});
    return sauvegarde.RepertoireSauvegarde;
  }
  bool RepertoireArchivageOK() override {
    Noter({{u"methode"_qs, u"RepertoireArchivageOK"_qs}});
    return repertoireArchivageOK;
  }
  bool RepertoireSauvegardeOK() override {
    Noter({{u"methode"_qs, u"RepertoireSauvegardeOK"_qs}});
    return repertoireSauvegardeOK;
  }
  void Initialiser(bool rajDateArchivage) override {
    Noter({{u"methode"_qs, u"Initialiser"_qs}, {u"raj_date"_qs, rajDateArchivage}});
    archivage = archivageDefaut;
    sauvegarde = sauvegardeDefaut;
  }
  void InitialiserArchivage(bool rajDateArchivage) override {
    Noter({{u"methode"_qs, u"InitialiserArchivage"_qs}, {u"raj_date"_qs, rajDateArchivage}});
    archivage = archivageDefaut;
  }
  void InitialiserSauvegarde() override {
    Noter({{u"methode"_qs, u"InitialiserSauvegarde"_qs}});
    sauvegarde = sauvegardeDefaut;
  }
  void ModifierParametresArchivage(const TypeParametresArchivage& parametres) override {
    Noter({{u"methode"_qs, u"ModifierParametresArchivage"_qs},
           {u"parametres"_qs, JsonParametresArchivageEssai(parametres)}});
    archivage = parametres;
  }
  void ModifierParametresSauvegarde(const TypeParametresSauvegarde& parametres) override {
    Noter({{u"methode"_qs, u"ModifierParametresSauvegarde"_qs},
           {u"parametres"_qs, JsonParametresSauvegardeEssai(parametres)}});
    sauvegarde = parametres;
  }
  void SauvegarderManuellement() override { Noter({{u"methode"_qs, u"SauvegarderManuellement"_qs}}); }
  void ArchiverManuellement() override { Noter({{u"methode"_qs, u"ArchiverManuellement"_qs}}); }
  void LancerArchivageSpecial() override { Noter({{u"methode"_qs, u"LancerArchivageSpecial"_qs}}); }

  TypeParametresArchivage archivage{};
  TypeParametresSauvegarde sauvegarde{};
  TypeParametresArchivage archivageDefaut{};
  TypeParametresSauvegarde sauvegardeDefaut{};
  bool contexteSAV = false;
  bool repertoireArchivageOK = true;
  bool repertoireSauvegardeOK = true;
  std::map<QString, QString> refus;
  std::vector<QJsonObject> appels;
  std::function<void(const QJsonObject&)> surAppel;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceASArchivageEtSauvegarde>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  void Noter(const QJsonObject& appel) { NoterAppelEssai(appel, appels, surAppel, refus); }
};

// An SMTP configuration as one JSON object, its OAuth settings among its
// members (the lines of "fichier_appels"): the enciphered values only say
// whether they hold a text, never which.
inline QJsonObject JsonConfigSmtpEssai(const TypeConfigSmtp& c) {
  const auto defini = [](const auto& chiffre) {
    return !chiffre.FValeurChiffree.isEmpty() && !chiffre.EnClair().isEmpty();
  };
  const TypeConfigOAuthSmtp& o = c.ConfigOAuth;
  return {{u"serveur"_qs, c.NomServeur},
          {u"port"_qs, c.PortTcpServeur},
          {u"authentification"_qs, c.AvecAuthentification},
          {u"identifiant"_qs, defini(c.Identifiant)},
          {u"genre"_qs, EnTexte(c.GenreAuthentification)},
          {u"mot_de_passe"_qs, defini(c.MotDePasse)},
          {u"scenario"_qs, EnTexte(o.Scenario)},
          {u"id_client"_qs, defini(o.IdClient)},
          {u"secret_client"_qs, defini(o.SecretClient)},
          {u"point_autorisation"_qs, o.PointTermAutorisation},
          {u"point_jeton"_qs, o.PointTermJeton},
          {u"point_peripherique"_qs, o.PointTermPeripherique},
          {u"etendue"_qs, o.Etendue},
          {u"pkce"_qs, o.Pkce},
          {u"avec_jetons"_qs, o.AvecJetons},
          {u"jeton_acces"_qs, defini(o.JetonAcces)},
          {u"jeton_actualisation"_qs, defini(o.JetonActualisation)},
          {u"expiration"_qs, static_cast<double>(o.ExpirationJetonAcces)},
          {u"tls_implicite"_qs, c.TLSImplicite},
          {u"sans_chiffrement"_qs, c.SansChiffrement},
          {u"anciennes_versions_tls"_qs, c.AccepterAnciennesVersionsTLS},
          {u"delai"_qs, static_cast<double>(c.TimeOut)},
          {u"confirmes"_qs, c.Confirmes}};
}
inline QJsonObject JsonProfilMessagerieEssai(const TypeProfilMessagerie& p) {
  return {{u"identifiant"_qs, p.Identifiant}, {u"nom"_qs, p.Nom}, {u"config"_qs, JsonConfigSmtpEssai(p.ConfigSmtp)}};
}

// What the SMTP settings service of a served base holds and answers: the
// SMTP settings, whether the server may send and sends notifications, the
// mail settings, the incorrect addresses as bytes, the archive folders and
// whether the archive base is empty, the mail profiles, the outcome that a
// test tells (erreurTest empty: a success) and, by method name, the text
// with which every call of that method is refused.
struct TDonneesConfigurationSmtpEssai {
  TypeConfigSmtp config = ConfigSmtpParDefaut();
  bool envoiServeurPossible = false;
  bool notifications = false;
  TypeInfosEnvoiMailServeur infos{};
  QByteArray adressesIncorrectes;
  QString emplacementArchivesBEE;
  QString emplacementMonofichierPrecedent;
  bool beeVide = true;
  TArrayProfilMessagerie profils;
  QString erreurTest;
  QString traceTest;
  // Set: the test's callback never hears back (a silent server).
  bool testMuet = false;
  // Set: Tester hands the test to envoiReelTest (a real send) instead.
  bool envoiReel = false;
  // The server's mail sending journal (XML text; empty: none).
  QString journalEnvoi;
  std::map<QString, QString> refus;
};

// The mail sending of a served base, its three contracts over its data:
// PermetEnvoi answers whether the server may send, GetJournal the scripted
// journal whatever the categories; the setters change the settings, the
// mail settings, the folders; the profiles
// are added, changed and removed by identifier (an unknown identifier, or
// one added twice, is refused; a profile added without one gets "n1", "n2"…). Tester tells its callback the scripted
// outcome during the call: a success, or an error with erreurTest, with
// traceTest (nothing with testMuet); with envoiReel and envoiReelTest, it
// hands the sender's address and the callback (may be null) to
// envoiReelTest, which tells the outcome later. Each call is recorded as one JSON object in appels and handed
// to surAppel, then refused with the text refus holds for its method.
class TServiceConfigurationSmtpEssai : public TObjetInterfacable,
                                       public TDonneesConfigurationSmtpEssai,
                                       public IServiceConfigurationSMTPServeur,
                                       public IServiceProfilsMessagerie,
                                       public IServiceEnvoiMailServeur {
 public:
  TServiceConfigurationSmtpEssai() : TObjetInterfacable(true) {}

  void SetConfiguration(const TypeConfigSmtp& configParam) override {
    Noter({{u"methode"_qs, u"SetConfiguration"_qs}, {u"config"_qs, JsonConfigSmtpEssai(configParam)}});
    config = configParam;
  }
  TypeConfigSmtp GetConfiguration() override { return Lire(u"GetConfiguration"_qs, config); }
  void SetEnvoiServeurPossible(bool possible) override {
    Ecrire(u"SetEnvoiServeurPossible"_qs, envoiServeurPossible, possible);
  }
  bool GetEnvoiServeurPossible() override { return Lire(u"GetEnvoiServeurPossible"_qs, envoiServeurPossible); }
  void SetEnvoiServeurParApi(bool valeur) override {
    Ecrire(u"SetEnvoiServeurParApi"_qs, infos.EnvoiMailParApi, valeur);
  }
  bool GetActivationEnvoiNotifications() override { return Lire(u"GetActivationEnvoiNotifications"_qs, notifications); }
  void SetActivationEnvoiNotifications(bool valeur) override {
    Ecrire(u"SetActivationEnvoiNotifications"_qs, notifications, valeur);
  }
  TypeInfosEnvoiMailServeur GetInfosEnvoiMailServeur() override { return Lire(u"GetInfosEnvoiMailServeur"_qs, infos); }
  void SetNomExpediteurEnvoiMailServeur(const QString& nom) override {
    Ecrire(u"SetNomExpediteurEnvoiMailServeur"_qs, infos.NomExpediteurServeur, nom);
  }
  void SetAdresseExpediteurApiEnvoiMailServeur(const QString& adresse) override {
    Ecrire(u"SetAdresseExpediteurApiEnvoiMailServeur"_qs, infos.AdresseExpediteurServeurApi, adresse);
  }
  void SetAdresseExpediteurSmtpEnvoiMailServeur(const QString& adresse) override {
    Ecrire(u"SetAdresseExpediteurSmtpEnvoiMailServeur"_qs, infos.AdresseExpediteurServeurSmtp, adresse);
  }
  void SetListeDomainesAutorises(const QString& liste) override {
    Ecrire(u"SetListeDomainesAutorises"_qs, infos.ListeDomainesAutorises, liste);
  }
  void SetDesactivationProtectionDomainesNonAutorises(bool desactiver) override {
    Ecrire(u"SetDesactivationProtectionDomainesNonAutorises"_qs, infos.DesactivationProtectionDomaineNonAutorise,
           desactiver);
  }
  void Tester(const QString& adresseExpediteur, ICallbackEMail* callback) override {
    Noter({{u"methode"_qs, u"Tester"_qs}, {u"expediteur"_qs, adresseExpediteur}, {u"rappel"_qs, callback != nullptr}});
    if (envoiReel && envoiReelTest) {
      envoiReelTest(adresseExpediteur, callback);
      return;
    }
    if (!callback || testMuet) return;
    const IPtr<IResultat> resultat =
        erreurTest.isEmpty() ? IPtr<IResultat>(Creer<TResultat>()) : IPtr<IResultat>(Creer<TErreur>(erreurTest));
    callback->SurFinEnvoi(resultat.get(), traceTest);
  }
  QByteArray GetAdressesIncorrectes() override { return Lire(u"GetAdressesIncorrectes"_qs, adressesIncorrectes); }
  void SetEmplacementArchivesBEE(const QString& emplacement) override {
    Ecrire(u"SetEmplacementArchivesBEE"_qs, emplacementArchivesBEE, emplacement);
  }
  QString GetEmplacementArchivesBEE() override { return Lire(u"GetEmplacementArchivesBEE"_qs, emplacementArchivesBEE); }
  void SetEmplacementMonofichierPrecedent(const QString& emplacement) override {
    Ecrire(u"SetEmplacementMonofichierPrecedent"_qs, emplacementMonofichierPrecedent, emplacement);
  }
  QString GetEmplacementMonofichierPrecedent() override {
    return Lire(u"GetEmplacementMonofichierPrecedent"_qs, emplacementMonofichierPrecedent);
  }
  bool LaBEEEstVide() override { return Lire(u"LaBEEEstVide"_qs, beeVide); }
  void InitialiserBEE(const QString& chemin) override {
    Noter({{u"methode"_qs, u"InitialiserBEE"_qs}, {u"valeur"_qs, chemin}});
    beeVide = true;
  }

  TArrayProfilMessagerie RecupererListe() override {
    Noter({{u"methode"_qs, u"RecupererListe"_qs}});
    return profils;
  }
  void AjouterProfil(const TypeProfilMessagerie& profil) override {
    Noter({{u"methode"_qs, u"AjouterProfil"_qs}, {u"profil"_qs, JsonProfilMessagerieEssai(profil)}});
    if (Profil(profil.Identifiant) != profils.end())
      throw Exception(u"Le profil « %1 » existe déjà."_qs.arg(profil.Identifiant));
    profils.push_back(profil);
    if (profil.Identifiant.isEmpty()) profils.back().Identifiant = u"n%1"_qs.arg(++identifiantsDonnes);
  }
  void ModifierProfil(const QString& identifiant, const TypeProfilMessagerie& profil) override {
    Noter({{u"methode"_qs, u"ModifierProfil"_qs},
           {u"identifiant"_qs, identifiant},
           {u"profil"_qs, JsonProfilMessagerieEssai(profil)}});
    *ProfilExistant(identifiant) = profil;
  }
  void SupprimerProfil(const QString& identifiant) override {
    Noter({{u"methode"_qs, u"SupprimerProfil"_qs}, {u"identifiant"_qs, identifiant}});
    profils.erase(ProfilExistant(identifiant));
  }

  bool PermetEnvoi() override { return Lire(u"PermetEnvoi"_qs, envoiServeurPossible); }
  QString GetJournal(std::span<const QString> categoriesParam, int32_t indiceJournal) override {
    QJsonArray categories;
    for (const QString& c : categoriesParam) categories.append(c);
    Noter({{u"methode"_qs, u"GetJournal"_qs}, {u"categories"_qs, categories}, {u"indice"_qs, indiceJournal}});
    return indiceJournal == 0 ? journalEnvoi : QString();
  }

  // Records a line that no call makes (the end of a real test).
  void NoterIssue(const QJsonObject& issue) {
    appels.push_back(issue);
    if (surAppel) surAppel(issue);
  }

  std::vector<QJsonObject> appels;
  std::function<void(const QJsonObject&)> surAppel;
  std::function<void(const QString& adresseExpediteur, ICallbackEMail* callback)> envoiReelTest;
  int32_t identifiantsDonnes = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IServiceConfigurationSMTPServeur, IServiceProfilsMessagerie, IServiceEnvoiMailServeur>(
               this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  void Noter(const QJsonObject& appel) { NoterAppelEssai(appel, appels, surAppel, refus); }
  // A getter's call, recorded, then its answer.
  template <class T>
  T Lire(const QString& methode, const T& valeur) {
    Noter({{u"methode"_qs, methode}});
    return valeur;
  }
  // A setter's call, recorded with its value, then the value kept.
  template <class T>
  void Ecrire(const QString& methode, T& champ, const T& valeur) {
    Noter({{u"methode"_qs, methode}, {u"valeur"_qs, valeur}});
    champ = valeur;
  }
  TArrayProfilMessagerie::iterator Profil(const QString& identifiant) {
    return std::find_if(profils.begin(), profils.end(),
                        [&identifiant](const TypeProfilMessagerie& p) { return p.Identifiant == identifiant; });
  }
  TArrayProfilMessagerie::iterator ProfilExistant(const QString& identifiant) {
    const auto p = Profil(identifiant);
    if (p == profils.end()) throw Exception(u"Le profil « %1 » n'existe pas."_qs.arg(identifiant));
    return p;
  }
};

}  // namespace orvane::test
