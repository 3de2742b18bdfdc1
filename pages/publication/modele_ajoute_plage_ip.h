// What the IP range dialog shows and computes, without widgets
// (TModeleAjoutePlageIP): in block mode a first address and a prefix length
// chosen among those for which the address starts its block; in range mode
// a first and a last address, converted into the blocks that cover them
// exactly. The dialog (pages/ecrans/fiche_ajoute_plage_ip.h) mirrors these
// fields after each call and reads Resultat once validated:
//
//   TModeleAjoutePlageIP m;
//   m.SaisirAdresseBloc(u"192.168.1.0/24"_qs);   // lengths /32 to /24, /24 selected
//   m.ChangerMode(TModeleAjoutePlageIP::mpiPlage);
//   m.SaisirDebutPlage(u"10.0.0.5"_qs);
//   m.SaisirFinPlage(u"10.0.0.12"_qs);           // 10.0.0.5, 10.0.0.6/31, 10.0.0.12, 10.0.0.8/30
//   m.Resultat();
//
// An invalid address shows "Adresse invalide" (AfficherInformation) and
// changes nothing. Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/network/adresse_ip.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SConfigurationIPAutorisees, "Configuration des IP autorisées");
OV_TEXTE_RESSOURCE(SValiderPlageIP, "Valider");
OV_TEXTE_RESSOURCE(SAnnulerPlageIP, "Annuler");
OV_TEXTE_RESSOURCE(SParBloc, "Par bloc");
OV_TEXTE_RESSOURCE(SParPlage, "Par plage");
OV_TEXTE_RESSOURCE(SInformationsBloc,
                   "Saisir le bloc d'adresses IP que vous souhaitez autoriser à se connecter au serveur à distance :");
OV_TEXTE_RESSOURCE(SInformationsPlage,
                   "Saisir la plage d'adresses IP que vous souhaitez autoriser à se connecter au serveur à distance :");
OV_TEXTE_RESSOURCE(SPremiereAdresseBloc, "Première adresse IP du bloc");
OV_TEXTE_RESSOURCE(SLibelleMasque, "Masque");
OV_TEXTE_RESSOURCE(SPremiereAdressePlage, "Première adresse IP de la plage autorisée");
OV_TEXTE_RESSOURCE(SDerniereAdressePlage, "Dernière adresse IP de la plage autorisée");
OV_TEXTE_RESSOURCE(SPlagesConverties, "Plages d'adresses IP converties en blocs");
OV_TEXTE_RESSOURCE(SHintAdresseBloc, "Saisir la première adresse du bloc");
OV_TEXTE_RESSOURCE(SHintMasque, "Saisir le masque de sous réseau");
OV_TEXTE_RESSOURCE(SHintDebutPlage, "Saisir la première adresse de la plage");
OV_TEXTE_RESSOURCE(SHintFinPlage, "Saisir la dernière adresse de la plage");
OV_TEXTE_RESSOURCE(SHintBlocsPlage,
                   "Cette liste contient les blocs nécessaires pour autoriser toutes les adresses IP de la plage");
OV_TEXTE_RESSOURCE(SCetteAdresseSeulement, "(Cette adresse seulement)");
OV_TEXTE_RESSOURCE(SAdresseClasseC, "(Adresse classe C)");
OV_TEXTE_RESSOURCE(SAdresseClasseB, "(Adresse classe B)");
OV_TEXTE_RESSOURCE(SAdresseClasseA, "(Adresse classe A)");
OV_TEXTE_RESSOURCE(SToutesLesAdresses, "(Toutes les adresses)");
OV_TEXTE_RESSOURCE(SIndicationAdresseAutorisee, "L'adresse %s sera autorisée à se connecter au serveur à distance.");
OV_TEXTE_RESSOURCE(SIndicationAdressesAutorisees,
                   "Les adresses allant de %s à %s seront autorisées à se connecter au serveur à distance.");

// The longest address text the dialog's inputs take.
inline constexpr int32_t kLongueurMaxAdresseIP = 39;

// The address text of an address, without its prefix.
QString TexteAdresseSansPrefixe(const TypeAdresseIP& adresse);

class TModeleAjoutePlageIP {
 public:
  enum TypeModePlageIP : uint8_t { mpiBloc, mpiPlage };

  // Empty, in block mode.
  TModeleAjoutePlageIP() = default;

  // A non-empty address fills both modes: the block's first address and
  // its prefix, the range from that address to the block's last one.
  void Initialiser(const TypeAdresseIP& adresseParam);

  // ---- Block mode ----
  // A typed address: its address part shown, the lengths refilled with its
  // prefix text selected. False when invalid (the message shown).
  bool SaisirAdresseBloc(const QString& texte);
  // Refills the lengths for that address ("/n" prefix text or empty),
  // enables the list and "Valider", and shows the indication.
  void ChargerMasques(const QString& adresseParam, const QString& prefixe);
  // The length chosen in the list; the indication follows.
  void ChoisirMasque(int32_t index);
  // The items "/n[;mask[;note]]" of an address, longest length first:
  // the lengths for which it is the first address of its block.
  static QStringList ElementsMasques(const TypeAdresseIP& adresse);
  // The parts of an item, and the length alone (shown in the closed box).
  static QStringList PartiesElement(const QString& element) { return element.split(u';'); }
  static QString LongueurElement(const QString& element);

  // ---- Range mode ----
  // What refuses a typed address: "Adresse invalide" for a text that is no
  // address (too long included) or, for the range's end, of another family
  // than its start; empty when it is taken. The dialog's inputs ask it at
  // their end, before the Saisir… below.
  QString RefusAdresse(const QString& texte, bool finPlage = false) const;
  // A typed start: the end becomes the next address. False when invalid.
  bool SaisirDebutPlage(const QString& texte);
  // A typed end; lower than the start, the two are swapped. False when
  // invalid or of another family than the start.
  bool SaisirFinPlage(const QString& texte);
  // The lines of the range's blocks, in the conversion's order.
  void CalculerBlocsPlage();

  // Disables "Valider"; block mode reloads the lengths when it has them,
  // range mode recomputes the blocks (either enables it again).
  void ChangerMode(TypeModePlageIP mode);

  // Block mode: the address with the selected length; range mode: the
  // lines parsed in order. Empty while there is none.
  TypeTableauAdressesIP Resultat() const;

  TypeModePlageIP Mode() const { return FMode; }
  bool ValiderActif() const { return FValiderActif; }
  const QString& AdresseBloc() const { return FAdresseBloc; }
  const QStringList& Masques() const { return FMasques; }
  int32_t IndexMasque() const { return FIndexMasque; }
  bool MasquesActifs() const { return FMasquesActifs; }
  // 32 or 128: the family of the last address loaded (the list's tag).
  int32_t LongueurFamille() const { return FLongueurFamille; }
  bool IndicationVisible() const { return FIndicationVisible; }
  const QString& Indication() const { return FIndication; }
  const QString& DebutPlage() const { return FDebutPlage; }
  const QString& FinPlage() const { return FFinPlage; }
  bool FinPlageActive() const { return FFinPlageActive; }
  const QStringList& BlocsPlage() const { return FBlocsPlage; }
  bool BlocsPlageVisibles() const { return FBlocsPlageVisibles; }

 private:
  // The address of a typed text, its prefix dropped; false (message shown)
  // when RefusAdresse refuses it.
  bool LireAdressePlage(const QString& texte, bool finPlage, TypeAdresseIP& adresse) const;
  void AfficherIndication();

  TypeModePlageIP FMode = mpiBloc;
  bool FValiderActif = false;
  QString FAdresseBloc;
  QStringList FMasques;
  int32_t FIndexMasque = -1;
  bool FMasquesActifs = false;
  int32_t FLongueurFamille = 32;
  bool FIndicationVisible = false;
  QString FIndication;
  QString FDebutPlage;
  QString FFinPlage;
  bool FFinPlageActive = false;
  QStringList FBlocsPlage;
  bool FBlocsPlageVisibles = false;
};

}  // namespace orvane
