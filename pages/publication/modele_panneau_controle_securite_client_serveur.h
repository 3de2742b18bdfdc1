// What the security control panel shows, without its widgets
// (TModelePanneauControleSecuriteClientServeur): the workstations that
// connected lately to the data server, read from the cache of security
// parameters into a TXiIPPosteConnecte, the caption of the security level,
// the sort kind taken from the list's sort column, and each cell's text and
// look. The frame (pages/ecrans/frame_cp_panneau_controle_securite_client_serveur.h)
// draws what it answers:
//
//   TModelePanneauControleSecuriteClientServeur modele;
//   modele.ChargerDepuisCache(cache);                 // the level and the workstations
//   modele.SetGenreTri(GenreTriDeColonne(nomColonneTri));
//   TypeCellulePosteConnecte c = modele.Cellule(cpcIP, 0);   // the first row's address
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "sessions/xi_ip_poste_connecte.h"

#include <QString>

#include <array>
#include <cstdint>

namespace orvane {

class TGestionCacheParametresSecurite;

OV_TEXTE_RESSOURCE(SPanneauControleRafraichir, "Rafraîchir");
OV_TEXTE_RESSOURCE(SPanneauControleAdressesIPConnectees, "Adresses IP connectées");
OV_TEXTE_RESSOURCE(SPanneauControleDebloquerIPSuspendues, "Débloquer les IP suspendues");
OV_TEXTE_RESSOURCE(SPanneauControleColonneHeure, "Heure");
OV_TEXTE_RESSOURCE(SPanneauControleColonneIP, "IP");
OV_TEXTE_RESSOURCE(SPanneauControleHintIP, "Adresse IP");
OV_TEXTE_RESSOURCE(SPanneauControleColonneEtat, "État");
OV_TEXTE_RESSOURCE(SPanneauControleHintEtat,
                   "S : Machine dont l'adresse IP est suspendue, elle n'a momentanément pas accès au serveur");
OV_TEXTE_RESSOURCE(SPanneauControleColonneNbSusp, "Nb. sus.");
OV_TEXTE_RESSOURCE(SPanneauControleHintNbSusp, "Nombre de suspensions");
OV_TEXTE_RESSOURCE(SDernieresConnexions60Minutes, "Dernières connexions TCP (60 dernières minutes)");
OV_TEXTE_RESSOURCE(SDernieresConnexions30Minutes, "Dernières connexions TCP (30 dernières minutes)");
OV_TEXTE_RESSOURCE(SDernieresConnexions10Minutes, "Dernières connexions TCP (10 dernières minutes)");
OV_TEXTE_RESSOURCE(SPostesConnectesCoupes, "Postes connectés : %d reçus, seuls les %d premiers sont affichés.");
OV_TEXTE_RESSOURCE(SPosteConnecteEnDouble, "Poste connecté en double ignoré : %s");

// The columns of the list, in order.
enum TypeColonnePanneauControle : uint8_t { cpcHeure, cpcIP, cpcEtat, cpcNbSusp };
inline constexpr int32_t kNombreColonnesPanneauControle = 4;

// A column: its name (the list's sort key), width, title and title hint
// (none for the time).
struct TypeDescriptionColonnePanneauControle {
  const char16_t* Nom;
  int32_t Largeur;
  const TexteRessource* Titre;
  const TexteRessource* Hint;
};
const std::array<TypeDescriptionColonnePanneauControle, kNombreColonnesPanneauControle>& ColonnesPanneauControle();

// The sort kind of a column name (TypeGenreTriPosteConnecte); 0 for any other name.
uint8_t GenreTriDeColonne(const QString& nom);
// The column name of a sort kind; the time column's for any other value.
QString NomColonneDeGenreTri(uint8_t genreTri);

// The caption of the last connections for a security level; empty for a
// level that leaves it unchanged (outside 1..4).
QString LibelleDerniereConnexion(int32_t niveau);

// How a cell is drawn: its text, bold or italic, centred, in red or on red.
// After each cell the list returns to black text on white.
struct TypeCellulePosteConnecte {
  QString Texte;
  bool Gras = false;
  bool Italique = false;
  bool Centre = false;
  bool TexteRouge = false;
  bool FondRouge = false;
};

class TModelePanneauControleSecuriteClientServeur {
 public:
  // The cap of the workstations comes from OptionsAdminServeur().NombreMaxPostesConnectes.
  TModelePanneauControleSecuriteClientServeur();
  ~TModelePanneauControleSecuriteClientServeur();
  TModelePanneauControleSecuriteClientServeur(const TModelePanneauControleSecuriteClientServeur&) = delete;
  TModelePanneauControleSecuriteClientServeur& operator=(const TModelePanneauControleSecuriteClientServeur&) = delete;

  // The cache's level becomes the panel's (the other settings are not
  // used), then its workstations fill the table. Without a cache: level 0
  // and no workstation.
  void ChargerDepuisCache(TGestionCacheParametresSecurite* cache);
  // Empties the table and adds the workstations in the order received (a
  // list beyond the cap is cut first; a second article of one address and
  // machine is dropped: both traced), then deletes, in article-number
  // order, each entry without machine identifier whose address exactly two
  // workstations share. So an address seen with and without an identifier
  // keeps only the identified one, and an address shared by several
  // identified machines keeps its unidentified entry as the group's head.
  void RemplirTable(const TypeTableauIPPosteConnecte& postes);
  // The workstations of the table with the workstation's address.
  int32_t NombreEnregistremenIPDansListeIPPosteConnecte(const TypeIPPosteConnecte& poste) const;

  int32_t Niveau() const { return FNiveau; }
  void SetNiveau(int32_t niveau) { FNiveau = niveau; }
  // 1 to 4 (TypeGenreTriPosteConnecte); another value is taken as 1.
  uint8_t GenreTri() const { return FGenreTri; }
  void SetGenreTri(uint8_t genreTri);
  int32_t NombreMaxPostes() const { return FNombreMaxPostes; }
  void SetNombreMaxPostes(int32_t nombre) { FNombreMaxPostes = nombre; }

  // The data rows (the workstations of the table).
  int32_t NombreLignes() const { return FTable->NombreArticles(); }
  // The workstation of a data row (from 0) in the order of the sort kind;
  // false outside the rows.
  bool PosteALaLigne(int32_t ligne, TypeIPPosteConnecte& poste) const;
  // A data cell: the time in the short time format; the address, with the
  // identifier after " - " (sorted by address: an unidentified entry in
  // bold, the identified workstations of a shared address in italics as
  // "   identifier (address)"); "S" centred on red for a suspended one; a
  // suspension count above 0 centred in red, or with the option debug
  // "count (points)" and "(points)" without suspension. Empty outside the rows.
  TypeCellulePosteConnecte Cellule(TypeColonnePanneauControle colonne, int32_t ligne) const;

  TXiIPPosteConnecte* Table() const { return FTable; }

 private:
  TXiIPPosteConnecte* FTable;
  int32_t FNiveau = 0;
  uint8_t FGenreTri = tpcHeure;
  int32_t FNombreMaxPostes;
};

}  // namespace orvane
