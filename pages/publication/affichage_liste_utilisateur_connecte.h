// The connected users of a server as a list shows them: the display table
// TAffichageListeUtilisateurConnecte turns the rows that the server's
// information service sends into a tree (a relay's clients under the
// relay's group row and, on request, every row under the header of its
// user mode), computes each row's column texts, and orders siblings by the
// list's sort columns. The columns' captions, hint titles and widths, and
// what the page does with selected rows (the disconnect item's caption and
// question, which rows may be disconnected, what is asked of clients), are
// here too, without widgets.
//
//   auto* table = Creer<TAffichageListeUtilisateurConnecte>();
//   table->SetColonnesTri({TypeColonneUtilisateurConnecte::TCUC_Poste, TypeColonneUtilisateurConnecte::TCUC_NomUtil});
//   table->Remplir(service);              // any error leaves the table empty
//   Cardinal premier = table->LigneEnNumero(1);
//   table->Free();
//
// Main thread only.
#pragma once

#include "contrats/colonnes_utilisateur_connecte.h"
#include "contrats/infos_serveur_contrat.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/values/date_time.h"
#include "tables/table_affichage_liste.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE_NOMME(SColonnePosteUtilisateurs, SColonnePoste, "Poste");
OV_TEXTE_RESSOURCE(SColonneUtilisateur, "Utilisateur");
OV_TEXTE_RESSOURCE(SColonneBase, "Base");
OV_TEXTE_RESSOURCE(SColonneMode, "Mode");
OV_TEXTE_RESSOURCE_NOMME(SColonneEtatUtilisateurs, SColonneEtat, "État");
OV_TEXTE_RESSOURCE(SColonneDuree, "Durée");
OV_TEXTE_RESSOURCE(SColonneAppli, "Appli.");
OV_TEXTE_RESSOURCE(SColonneApplicationConnectee, "Application connectée");
OV_TEXTE_RESSOURCE(SRelaisAucuneConnexion, "Relais (aucune connexion)");
OV_TEXTE_RESSOURCE(SRelaisUneConnexion, "Relais (1 connexion)");
OV_TEXTE_RESSOURCE(SRelaisConnexions, "Relais (%d connexions)");
OV_TEXTE_RESSOURCE(SSuffixeServeurHttp, ".net");
OV_TEXTE_RESSOURCE(SNonDisponible, "Non disponible");
OV_TEXTE_RESSOURCE(SBaseAnnee, "Année %s");
OV_TEXTE_RESSOURCE(SBaseArchive, "Archive du %s");
OV_TEXTE_RESSOURCE(SBaseSauvegarde, "Sauvegarde du %s");
OV_TEXTE_RESSOURCE(SBaseLocaleClient, "Base locale au client");
OV_TEXTE_RESSOURCE(SModeAdministratifConnecte, "Administratif");
OV_TEXTE_RESSOURCE(SModeEnseignantConnecte, "Enseignant");
OV_TEXTE_RESSOURCE(SModeVieScolaireConnecte, "Vie scolaire");
OV_TEXTE_RESSOURCE(SConnecte, "Connecté");
OV_TEXTE_RESSOURCE(SConnecteModeExclusif, "Connecté en mode usage exclusif");
OV_TEXTE_RESSOURCE(SConsultationTemporaire, "En consultation temporaire");
OV_TEXTE_RESSOURCE(SDureeJours, "%0:d jours");
OV_TEXTE_RESSOURCE(SDureeJour, "%0:d jour");
OV_TEXTE_RESSOURCE(SHintModeExclusif, "Ce client est en mode usage exclusif");
OV_TEXTE_RESSOURCE(SHintModeExclusifVerrouille,
                   "L'état de la connexion de ce client empêche le passage en mode usage exclusif");
OV_TEXTE_RESSOURCE(SDeconnecterRelais, "Déconnecter le %s");
OV_TEXTE_RESSOURCE(SDeconnecterServeurHttp, "Déconnecter %s");
OV_TEXTE_RESSOURCE(SDeconnecterUtilisateur, "Déconnecter l'utilisateur %s");
OV_TEXTE_RESSOURCE(SDeconnecterUtilisateursSelectionnes, "Déconnecter les utilisateurs sélectionnés");
OV_TEXTE_RESSOURCE(SDemanderInfosClients, "Demander infos clients sélectionnés");
OV_TEXTE_RESSOURCE(SQuestionDeconnecterUtilisateur, "Voulez-vous vraiment déconnecter l'utilisateur");
OV_TEXTE_RESSOURCE(SQuestionDeconnecterServeurHttp, "Voulez-vous vraiment déconnecter le Serveur HTTP ?");
OV_TEXTE_RESSOURCE(SQuestionDeconnecterServiceWeb, "Voulez-vous vraiment déconnecter le Service Web ?");
OV_TEXTE_RESSOURCE(SQuestionDeconnecterEchangeData, "Voulez-vous vraiment déconnecter le Sorvik.data ?");
OV_TEXTE_RESSOURCE(SQuestionDeconnecterRelais, "Voulez-vous vraiment déconnecter le Relais ?");
OV_TEXTE_RESSOURCE(SQuestionDeconnecterSelection, "Voulez-vous vraiment déconnecter les utilisateurs sélectionnés ?");
OV_TEXTE_RESSOURCE(SOrdonnerParMode, "Ordonner par mode de connexion");
OV_TEXTE_RESSOURCE(SListeUtilisateursConnectes, "Liste des utilisateurs connectés");
OV_TEXTE_RESSOURCE(SLignesUtilisateursCoupees,
                   "Utilisateurs connectés : %d lignes reçues, seules les %d premières sont affichées.");

// A column of the list: its identifier (the value's name), caption, hint
// title and default width.
struct TypeDescriptionColonneUtilisateurConnecte {
  const char16_t* Nom;
  const TexteRessource* Titre;
  const TexteRessource* TitreHint;
  int32_t Largeur;
};
const TypeDescriptionColonneUtilisateurConnecte& DescriptionColonneUtilisateurConnecte(
    TypeColonneUtilisateurConnecte colonne);
// The column of an identifier; TCUC_Poste for any other text.
TypeColonneUtilisateurConnecte ColonneUtilisateurConnecteDeNom(const QString& nom);

// The version part of a client's version text: the whole text when its
// first "-" is within its first 5 characters or absent, else the text from
// 5 characters before that "-".
QString TexteVersionUtilisateurConnecte(const QString& strVersion);
// A workstation text cut before its first ":", without the blank that
// precedes it; the whole text when the ":" is its first or second
// character, or absent.
QString PosteSansAdresse(const QString& poste);

// What the page may do with rows.
// The rows of sessions other than the application's, connected (status
// AutoriseModif, AutoriseModifRestreinte or AutoriseConsult).
bool PeutEtreDeconnecte(const TypeAffUtilisateurConnecte& ligne, const TGUID& idSessionCourante);
// The disconnect item's caption for the selected rows (none: empty).
QString LibelleDeconnexion(std::span<const TypeAffUtilisateurConnecte> lignes);
// The confirmation asked before disconnecting the rows; empty when nothing
// is to be done (one row of another kind).
QString QuestionDeconnexion(std::span<const TypeAffUtilisateurConnecte> lignes);
// The sessions to disconnect, from the last selected row to the first,
// those that may be disconnected only: collected before the first call, so
// that a refresh between calls cannot change which sessions are meant.
std::vector<TGUID> SessionsADeconnecter(std::span<const TypeAffUtilisateurConnecte> lignes,
                                        const TGUID& idSessionCourante);
// One element per row: its session and its workstation without address.
TypeSessionsClients SessionsClientsDe(std::span<const TypeAffUtilisateurConnecte> lignes);

class TAffichageListeUtilisateurConnecte : public TXiTableAffListe<TypeAffUtilisateurConnecte> {
 public:
  TAffichageListeUtilisateurConnecte();

  // Empties the table, then reads the server's rows (filter
  // {FAS_ClientExecutable}) and builds the tree; any error leaves it empty.
  // Rows beyond NombreMaxLignes are dropped, and the cut traced.
  void Remplir(IServiceInfosServeur* source);
  // Keeps the sort columns and sorts again.
  void SetColonnesTri(const std::vector<TypeColonneUtilisateurConnecte>& colonnes);
  const std::vector<TypeColonneUtilisateurConnecte>& ColonnesTri() const { return FColonnesTri; }

  // The application column shows versions.
  bool AvecVersions() const { return FAvecVersions; }
  void SetAvecVersions(bool valeur) { FAvecVersions = valeur; }
  // Rows grouped under their user mode (off at creation).
  bool RegroupementParMode() const { return FRegroupementParMode; }
  void SetRegroupementParMode(bool valeur) { FRegroupementParMode = valeur; }
  // The server's exclusive-use flag of the last filling.
  bool ServeurModeExclusif() const { return FServeurModeExclusif; }
  // The most rows kept from the server (OptionsAdminServeur's at creation).
  int32_t NombreMaxLignes() const { return FNombreMaxLignes; }
  void SetNombreMaxLignes(int32_t nombre) { FNombreMaxLignes = nombre; }
  // The current local date-time, for durations (the system clock by default).
  std::function<TDateTime()> Horloge;

  // The row's text in a column, as Remplir computes it; nombreClients is a
  // relay's count of clients.
  QString TexteColonne(const TypeAffUtilisateurConnecte& ligne, TypeColonneUtilisateurConnecte colonne,
                       int32_t nombreClients, TDateTime maintenant) const;
  // Two rows in one column, in ascending order (below 0: a first).
  int32_t ComparerColonne(const TypeAffUtilisateurConnecte& a, const TypeAffUtilisateurConnecte& b,
                          TypeColonneUtilisateurConnecte colonne) const;

  void Vider() override;
  int32_t ComparerContenus(const TypeAffUtilisateurConnecte& a, const TypeAffUtilisateurConnecte& b) override;
  // Relay group rows always, mode headers when grouping by mode.
  bool GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) override;

 private:
  // A received row made a display row.
  TypeAffUtilisateurConnecte LigneAffichee(const TypeAffUtilisateurConnecte& recue, int32_t nombreClients,
                                           TDateTime maintenant) const;
  // The header of a mode, added when missing.
  Cardinal EnTeteMode(uint8_t mode);
  // The relay in hand's group row for a mode, added when missing.
  Cardinal GroupeRelais(uint8_t mode, Cardinal pere);
  void Construire(const TAffUtilisateurConnecteDynArray& lignes);
  void TrierEtAfficher();

  std::map<uint8_t, Cardinal> FIndexModes;
  std::map<std::pair<TGUID, uint8_t>, Cardinal> FIndexRelais;
  bool FServeurModeExclusif = false;
  std::vector<TypeColonneUtilisateurConnecte> FColonnesTri;
  bool FAvecVersions = false;
  TypeAffUtilisateurConnecte FRelaisEnCours;
  bool FAvecRelaisEnCours = false;
  bool FRegroupementParMode = false;
  int32_t FNombreMaxLignes;
};

}  // namespace orvane
