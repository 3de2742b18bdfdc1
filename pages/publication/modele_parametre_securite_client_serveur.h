// What the client-server security page shows and edits, without its
// widgets (TModeleParametreSecuriteClientServeur): the security level, the
// two options, the eight interdiction boxes and the entries of the seven
// address lists, loaded from the server's IServiceSecuriteServeurTCP and
// sent back whole after every change. The frame mirrors its controls here
// and draws the lists from the entry table:
//
//   auto* modele = Creer<TModeleParametreSecuriteClientServeur>(cache, 1u << GAI_Relais, identite);
//   modele->ChargerParametres();                        // sends nothing
//   modele->DebuterEdition(ParametreSecurite_AdressePrivilegiee, 0, 1, texte, longueur);
//   modele->ValiderEdition(ParametreSecurite_AdressePrivilegiee, 0, u"10.0.0.0/8"_qs);   // continue in column 1
//   modele->ValiderEdition(ParametreSecurite_AdressePrivilegiee, 1, u"10.255.255.255"_qs);  // stored, then saved
//
// The page's refresh goes through it (IActualisable). It is also the
// journal source of the page (the server's security journal,
// through the cache's interlocutor). Main thread only.
#pragma once

#include "application/boucle/service_orvane_actualisation.h"
#include "contrats/source_journal_evenements.h"
#include "contrats/descriptions_adresse_ip.h"
#include "contrats/securite_serveur_tcp_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "tables/xi.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

namespace orvane {

class TGestionCacheParametresSecurite;
class TSourceJournalServiceServeur;

OV_TEXTE_RESSOURCE(STitreParametresSecurite, "Paramètres de sécurité");
OV_TEXTE_RESSOURCE(SOngletGestionAdresses, "Gestion des adresses");
OV_TEXTE_RESSOURCE(SOngletVoirConnexions, "Voir les connexions");
OV_TEXTE_RESSOURCE(SOngletJournalSecurite, "Journal des évènements de sécurité");
OV_TEXTE_RESSOURCE(SInterdireParDefaut, "Interdire toutes les adresses");
OV_TEXTE_RESSOURCE(SControlerParDefaut, "Contrôler toutes les adresses");
OV_TEXTE_RESSOURCE(SAdressesPrivilegiees, "Adresses privilégiées");
OV_TEXTE_RESSOURCE(SInfoPrivilegiees, "Elles ne sont soumises à aucun contrôle");
OV_TEXTE_RESSOURCE(SInfoModeInterdire,
                   "Toutes les adresses sont interdites sauf les adresses suivantes qui sont privilégiées ou "
                   "contrôlées par le niveau défini :");
OV_TEXTE_RESSOURCE(SAdressesControlees, "Adresses contrôlées");
OV_TEXTE_RESSOURCE(SInfoControlees, "Elles sont contrôlées par le niveau défini");
OV_TEXTE_RESSOURCE(SInfoModeControler,
                   "Toutes les adresses sont soumises au niveau de sécurité défini sauf les adresses suivantes qui "
                   "sont privilégiées ou interdites :");
OV_TEXTE_RESSOURCE(SAdressesInterdites, "Adresses interdites");
OV_TEXTE_RESSOURCE(SInfoInterdites, "Elles ne peuvent jamais se connecter");
OV_TEXTE_RESSOURCE(SFiltrageApplications, "Filtrage des applications");
OV_TEXTE_RESSOURCE(SNiveauControle, "Niveau de contrôle des adresses IP non privilégiées");
OV_TEXTE_RESSOURCE(SAutoriserServeur, "Connecter Serveur Sorvik uniquement depuis :");
OV_TEXTE_RESSOURCE(SAutoriserSorvikNet, "Connecter Sorvik.net uniquement depuis :");
OV_TEXTE_RESSOURCE(SAutoriserBrelcamNet, "Connecter Brelcam.net uniquement depuis :");
OV_TEXTE_RESSOURCE(SAutoriserRelais, "Connecter le relais %s uniquement :");
OV_TEXTE_RESSOURCE(SAutoriserServiceWeb, "Connecter Service web Sorvik uniquement depuis :");
OV_TEXTE_RESSOURCE(SAutoriserEchangeData, "Connecter Sorvik.data uniquement depuis :");
OV_TEXTE_RESSOURCE(SInterdireCesAdressesPour, "Interdire ces adresses pour");
OV_TEXTE_RESSOURCE(SInterdireClientSorvik, "Client Sorvik");
OV_TEXTE_RESSOURCE(SInterdireSorvikNet, "Sorvik.net");
OV_TEXTE_RESSOURCE(SInterdireServiceWeb, "Service web Sorvik");
OV_TEXTE_RESSOURCE(SInterdireSorvikData, "Sorvik.Data");
OV_TEXTE_RESSOURCE(SInterdirePourClient, "Interdire ces adresses pour le client");
OV_TEXTE_RESSOURCE(SNiveauDesactive, "Désactivé");
OV_TEXTE_RESSOURCE(SNiveauFaible, "Faible");
OV_TEXTE_RESSOURCE(SNiveauMoyen, "Moyen");
OV_TEXTE_RESSOURCE(SNiveauEleve, "Élevé");
OV_TEXTE_RESSOURCE(STitreNiveauFaible, "Niveau faible");
OV_TEXTE_RESSOURCE(STitreNiveauMoyen, "Niveau moyen");
OV_TEXTE_RESSOURCE(STitreNiveauEleve, "Niveau élevé");
OV_TEXTE_RESSOURCE(SAucuneProtectionIdentifiants, "Aucune protection des identifiants et mots de passe");
OV_TEXTE_RESSOURCE(SProtectionIdentifiants, "Protection des identifiants et mots de passe des utilisateurs");
OV_TEXTE_RESSOURCE(SBlocage1Minute5Essais, "(1 minute de blocage après 5 essais)");
OV_TEXTE_RESSOURCE(SBlocage1Minute3Essais, "(1 minute de blocage après 3 essais)");
OV_TEXTE_RESSOURCE(SBlocage5Minutes3Essais, "(5 minutes de blocage après 3 essais)");
OV_TEXTE_RESSOURCE(SAucuneJournalisation, "Aucune journalisation de la saturation UDP du serveur");
OV_TEXTE_RESSOURCE(SJournalisation30Minutes,
                   "Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP "
                   "toutes les 30 minutes");
OV_TEXTE_RESSOURCE(SJournalisation10Minutes,
                   "Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP "
                   "toutes les 10 minutes");
OV_TEXTE_RESSOURCE(SAucuneProtectionUDP,
                   "Aucune protection contre les tentatives de saturation UDP du serveur (dénis de service)");
OV_TEXTE_RESSOURCE(SLimitationTentativesUDP, "Limitation du nombre de tentatives de connexion UDP par seconde");
OV_TEXTE_RESSOURCE(SColonneDe, "De");
OV_TEXTE_RESSOURCE(SColonneA, "A");
OV_TEXTE_RESSOURCE(SAideColonneDebut, "Adresse IP ou début de plage");
OV_TEXTE_RESSOURCE(SAideColonneFin, "Adresse de fin de plage");
OV_TEXTE_RESSOURCE(SNouvelleAdresse, "Nouvelle adresse");
OV_TEXTE_RESSOURCE(SAdresseInvalide, "Adresse invalide");
OV_TEXTE_RESSOURCE(SAdressesMemeType, "Les adresses de début et de fin doivent être du même type (IPv4 ou IPv6)");
OV_TEXTE_RESSOURCE(SFormatFinIntervalle, "Format invalide pour une fin d'intervalle");

// The category of the security journal.
inline constexpr char16_t kCategorieJournalSecurite[] = u"SECURITE";
// The track bar's range.
inline constexpr int32_t kNiveauSecuriteMin = 1;
inline constexpr int32_t kNiveauSecuriteMax = 4;

// The entries of every list of the page: TypeIPBlackListage articles under
// one unique index over Genre, IPDebut, IPFin (depth 1: Genre; 2: Genre and
// IPDebut; any other: all three), addresses by ComparaisonAdresseIP. The
// entries of one kind therefore lie together, ordered by address.
class TXiAffichageParametreSecurite : public TXi<TypeIPBlackListage> {
 public:
  TXiAffichageParametreSecurite();

  static int32_t Comparer(const TypeIPBlackListage& a, const TypeIPBlackListage& b, int32_t niveau);
  TIndexComparaison<TypeIPBlackListage>* Index() const { return FIndex; }
  // The entries of a kind, and the index position (from 1) of its first; 0 when none.
  int32_t NombreDuGenre(TypeParametreSecuriteClientServeur genre) const;
  int32_t PremierePositionDuGenre(TypeParametreSecuriteClientServeur genre) const;
  // The number of the entry that a list of that kind shows on row r (from
  // 2); 0 outside its entries.
  Cardinal NumeroALaLigne(TypeParametreSecuriteClientServeur genre, int32_t ligne) const;
  // Every entry, in the index's order.
  TypeTableauIPBlackListage Entrees() const;

 private:
  TIndexComparaison<TypeIPBlackListage>* FIndex;
};

// An interdiction box of the page: its caption and the pair it stands for.
struct TypeCaseInterdiction {
  const TexteRessource* Libelle;
  TypeParametreSecuriteClientServeur Application;
  TypeParametreSecuriteClientServeur Liste;
};
inline constexpr int32_t kNombreCasesInterdiction = 8;
const std::array<TypeCaseInterdiction, kNombreCasesInterdiction>& CasesInterdiction();

// The seven address lists of the page, in the order of their components.
enum TypeListeAdressesSecurite : uint8_t {
  lasPrivilegiees,
  lasControleesOuInterdites,
  lasServeur,
  lasServeurHttp,
  lasRelais,
  lasServiceWeb,
  lasEchangeData,
};
inline constexpr int32_t kNombreListesAdressesSecurite = lasEchangeData + 1;
// The five application lists start here.
inline constexpr int32_t kPremiereListeApplication = lasServeur;

// A level's title and its three descriptions, each prefixed with "- ".
struct TypeDescriptionNiveauSecurite {
  QString Titre;
  std::array<QString, 3> Descriptions;
};
// Levels 1 to 4; an empty description outside them.
TypeDescriptionNiveauSecurite DescriptionNiveauSecurite(int32_t niveau);

class TModeleParametreSecuriteClientServeur : public TObjetInterfacable,
                                              public ISourceJournalEvenements,
                                              public IActualisable {
 public:
  // What became of a validated cell.
  enum TypeResultatEdition : uint8_t {
    // The start is kept: the editing goes on in column 1 of the same row.
    reContinuer,
    // The entry is stored (LigneCourante) and the settings were sent.
    reEnregistree,
    // Refused with a message: nothing changed.
    reRefusee,
  };

  // Owned by its creator (not freed by its last release). The application
  // set is the set of TypeGenreApplicationOrvane bits.
  TModeleParametreSecuriteClientServeur(TGestionCacheParametresSecurite* cache, uint32_t ensembleApplications,
                                        IInformationApplication* informationApplication);
  ~TModeleParametreSecuriteClientServeur() override;

  // ---- Load and save ----

  // Reads GetParametres (the empty set without the service) with the
  // modification handler detached, so that loading never sends anything.
  // The track bar keeps its range: a level outside 1..4 shows at its bound.
  void ChargerParametres();
  // The save: the interdiction rebuilt from the boxes, the entries in index
  // order, SetListeIPBlackListage, SetNiveauSecurite, SetOptionsSecurite,
  // SetInterdictionApplication, then the cache's refresh and SurMode. An
  // error is shown without title and the page reloaded at once unless an
  // input is in progress. Nothing without the service.
  void SurModificationDonnees();
  // The modification handler fired after each change (not while loading);
  // SurModificationDonnees once the page is set up.
  void SetSurModification(std::function<void()> handler) { FSurModification = std::move(handler); }
  void Modifier();
  // The page's refresh: the load, then SurMode; nothing while an input is
  // in progress.
  void Actualiser() override;
  // Called after a save and a refresh so that the view shows the values again.
  void SetSurMode(std::function<void()> handler) { FSurMode = std::move(handler); }
  // Whether an input is in progress (the page then skips its refreshes).
  void SetEstEnSaisie(std::function<bool()> test) { FEstEnSaisie = std::move(test); }

  // ---- The controls' values ----

  int32_t Niveau() const { return FNiveau; }
  // The level change: keeps the level (bounded to the track bar's range) and fires the handler.
  void ChangerLeNiveauDeSecurite(int32_t niveau);
  bool FiltrageApplications() const { return FFiltrage; }
  void SetFiltrageApplications(bool valeur);
  // "Contrôler toutes les adresses" (true) or "Interdire toutes les adresses".
  bool ControlerParDefaut() const { return FControlerParDefaut; }
  void SetControlerParDefaut(bool valeur);
  bool CaseInterdiction(int32_t caseParam) const { return FCases.at(static_cast<size_t>(caseParam)); }
  void SetCaseInterdiction(int32_t caseParam, bool valeur);
  // The interdiction that the boxes stand for.
  TypeParametreInterdictionApplication Interdiction() const;

  // ---- The lists ----

  // The kind that a list shows: 2 or 4 for the second list, by mode.
  TypeParametreSecuriteClientServeur GenreListe(TypeListeAdressesSecurite liste) const;
  // Whether the application set shows the list (the first two always).
  bool ListeVisible(TypeListeAdressesSecurite liste) const;
  bool ApplicationsVisibles() const;
  // The caption over an application list.
  QString LibelleListe(TypeListeAdressesSecurite liste) const;
  // The text colour of a list ($BBGGRR).
  static uint32_t CouleurGenre(TypeParametreSecuriteClientServeur genre);
  // The two fixed rows plus the entries of the kind.
  int32_t NombreLignes(TypeParametreSecuriteClientServeur genre) const;
  // The entry a data row shows: the working entry when it is the one being edited.
  TypeIPBlackListage EntreeALaLigne(TypeParametreSecuriteClientServeur genre, int32_t ligne) const;
  // A data cell: the address part of IPDebut (column 0), of IPFin or of the
  // last address of the IPDebut block (column 1).
  QString TexteCellule(TypeParametreSecuriteClientServeur genre, int32_t colonne, int32_t ligne) const;
  // The creation row: the working start in full while creating in that
  // list, else "< Nouvelle adresse >".
  QString TexteCreation(TypeParametreSecuriteClientServeur genre) const;
  // The text shown while a row is dragged.
  QString TexteFantome(TypeParametreSecuriteClientServeur genre, int32_t ligne) const;
  // Deletes the entry of the row and fires the handler.
  void Supprimer(TypeParametreSecuriteClientServeur genre, int32_t ligne);

  // ---- Editing an entry ----

  // Starts editing a cell; gives its initial text and maximum length.
  void DebuterEdition(TypeParametreSecuriteClientServeur genre, int32_t colonne, int32_t ligne, QString& texte,
                      int32_t& longueurMax);
  // The editor left without validating.
  void AbandonnerEdition();
  TypeResultatEdition ValiderEdition(TypeParametreSecuriteClientServeur genre, int32_t colonne, const QString& texte);
  // While true the next cell may be edited (a start is kept).
  bool EditionEnCours() const { return !FEntreeTravail.IPDebut.EstVide(); }
  // The row of the last stored entry.
  int32_t LigneCourante() const { return FLigneCourante; }
  Cardinal NumeroEdite() const { return FNumeroEdite; }
  const TypeIPBlackListage& EntreeTravail() const { return FEntreeTravail; }
  // No entry is being edited any more.
  void TerminerEdition();

  TXiAffichageParametreSecurite* Entrees() const { return FEntrees; }
  TGestionCacheParametresSecurite* Cache() const { return FCache; }
  uint32_t EnsembleApplications() const { return FEnsembleApplications; }
  IInformationApplication* InformationApplication() const { return FInformationApplication.get(); }

  // ---- ISourceJournalEvenements: the server's security journal ----
  TDocumentDom JournalEvenements(const QStringList& categories, int32_t indiceJournal) override;
  TDocumentDom ExtractionJournal(const TypeTableauChampsDescripteur& descripteur) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void Refuser(const TexteRessource& message);
  void Stocker(TypeParametreSecuriteClientServeur genre);

  TGestionCacheParametresSecurite* FCache;
  uint32_t FEnsembleApplications;
  IPtr<IInformationApplication> FInformationApplication;
  TXiAffichageParametreSecurite* FEntrees;
  IPtr<TSourceJournalServiceServeur> FSourceJournal;
  int32_t FNiveau = kNiveauSecuriteMin;
  bool FFiltrage = false;
  bool FControlerParDefaut = false;
  std::array<bool, kNombreCasesInterdiction> FCases{};
  Cardinal FNumeroEdite = 0;
  TypeIPBlackListage FEntreeTravail;
  int32_t FLigneCourante = 0;
  bool FChargement = false;
  std::function<void()> FSurModification;
  std::function<void()> FSurMode;
  std::function<bool()> FEstEnSaisie;
};

}  // namespace orvane
