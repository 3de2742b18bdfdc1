// The list of remote servers that the console administers in remote-list
// mode, and the mode's switch: read once at creation from the section
// LISTESERVEURSADMINADISTANCE (version 1) of the console's own settings
// file, kept in memory, written back after every change and told to the
// subscribers (IAbonneListeServeursAdministresADistance), among them the
// manager of servers.
//
//   IPtr<IListeServeursAdministresADistance> liste =
//       Creer<TListeServeursAdministresADistance>(fichierConsole, traitements, portsInterdits);
//   QString id;
//   liste->AjouterServeurADistance(id, serveur);   // saved, then SurAjoutServeurAdministreADistance(id)
//
//   <LISTESERVEURSADMINADISTANCE VERSION="1"><ACTIVE>true</ACTIVE><SERVEURS>
//     <SERVEUR><NOMDOMAINE>srv1</NOMDOMAINE><PORTTCP>8191</PORTTCP><NOM>…</NOM><DESCRIPTION>…</DESCRIPTION>
//       <FAMILLEADRESSERETENUE>2</FAMILLEADRESSERETENUE><ADRESSERETENUE>10.0.0.5</ADRESSERETENUE></SERVEUR>
//   </SERVEURS></LISTESERVEURSADMINADISTANCE>
//
// Identifiers are not stored: every read gives each entry a new GUID text.
// An entry that cannot be read (a port that is not a number from 0 to
// 65535, a family that is not a number, an address that does not convert
// for its family) is dropped and the section written again without it.
// Main thread only.
#pragma once

#include "application/boucle/traitement_differe.h"
#include "console/distance/liste_serveurs_administres_a_distance_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/network/adresses_winsock.h"
#include "platform/systeme/dom_xml.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

class IGestionTraitementDiffere;
class IInvocateurMultiple;
class IPersistanceParametresApplicatif;

inline constexpr char16_t kSectionListeServeursADistance[] = u"LISTESERVEURSADMINADISTANCE";
inline constexpr int32_t kVersionSectionListeServeursADistance = 1;

OV_TEXTE_RESSOURCE(SServeurADistanceIntrouvable, "Serveur administre à distance introuvable");

struct TypeServeurAdministreADistance {
  // A GUID text given when the entry is added or read.
  QString Identifiant;
  QString AdresseServeur;
  uint16_t PortServeur = 0;
  QString Nom;
  QString Description;
  // Family 0 when no address is retained.
  TypeAdresseWinsock AdresseIPRetenue;
};

class IListeServeursAdministresADistance : public virtual IInterface {
 public:
  OV_INTERFACE(IListeServeursAdministresADistance, IInterface, "{375DB9FC-994A-450B-ABFD-84B831EA04AC}")
  // A copy of the entries, in list order.
  virtual std::vector<TypeServeurAdministreADistance> ServeursADistance() = 0;
  // The entry of that identifier; raises SServeurADistanceIntrouvable when none.
  virtual void GetServeurADistance(TypeServeurAdministreADistance& serveur, const QString& identifiant) = 0;
  // Appends a copy under a new identifier (given back), saves, then tells
  // SurAjoutServeurAdministreADistance.
  virtual void AjouterServeurADistance(QString& identifiant, const TypeServeurAdministreADistance& serveur) = 0;
  // A changed address or port: the entry is removed, then added again under
  // a new identifier, through two deferred jobs; otherwise name, address,
  // port and description are changed in place, saved and told as a
  // modification. An unknown identifier changes nothing.
  virtual void ModifierServeurADistance(const QString& identifiant, const TypeServeurAdministreADistance& serveur) = 0;
  // Removes the entry, saves, then tells SurSuppressionServeurAdministreADistance.
  virtual void SupprimerServeurADistance(const QString& identifiant) = 0;
  // The remote-list mode switch.
  virtual bool GetModeDistant() = 0;
  // Stores and saves a changed value.
  virtual void SetModeDistant(bool modeDistant) = 0;
  // The ports a remote server may not use.
  virtual std::vector<uint16_t> PortsInterdits() = 0;
  // The multicast of IAbonneListeServeursAdministresADistance.
  virtual IPtr<IInvocateurMultiple> AbonnesListeServeursADistance() = 0;
};

// Reads the entries of a section (the mode when it has ACTIVE); each entry
// gets a new identifier. False when an entry was dropped.
bool LireSectionListeServeursADistance(const TNoeudDom& section, std::vector<TypeServeurAdministreADistance>& serveurs,
                                       bool& modeDistant);
// Writes ACTIVE and SERVEURS into the (empty) section.
void EcrireSectionListeServeursADistance(const TNoeudDom& section,
                                         const std::vector<TypeServeurAdministreADistance>& serveurs, bool modeDistant);

class TListeServeursAdministresADistance : public TObjetInterfacable, public IListeServeursAdministresADistance {
 public:
  // Reads the section at once, from the file or its backups (a missing
  // section leaves the list empty and the mode off).
  TListeServeursAdministresADistance(IPersistanceParametresApplicatif* persistance,
                                     IGestionTraitementDiffere* traitements, std::vector<uint16_t> portsInterdits);
  ~TListeServeursAdministresADistance() override;

  std::vector<TypeServeurAdministreADistance> ServeursADistance() override { return FServeurs; }
  void GetServeurADistance(TypeServeurAdministreADistance& serveur, const QString& identifiant) override;
  void AjouterServeurADistance(QString& identifiant, const TypeServeurAdministreADistance& serveur) override;
  void ModifierServeurADistance(const QString& identifiant, const TypeServeurAdministreADistance& serveur) override;
  void SupprimerServeurADistance(const QString& identifiant) override;
  bool GetModeDistant() override { return FModeDistant; }
  void SetModeDistant(bool modeDistant) override;
  std::vector<uint16_t> PortsInterdits() override { return FPortsInterdits; }
  IPtr<IInvocateurMultiple> AbonnesListeServeursADistance() override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void ChargerListe();
  void EnregistrerListe();
  // The position of the entry, or -1.
  int32_t Indice(const QString& identifiant) const;

  IPtr<IPersistanceParametresApplicatif> FPersistance;
  std::vector<TypeServeurAdministreADistance> FServeurs;
  bool FModeDistant = false;
  std::vector<uint16_t> FPortsInterdits;
  IPtr<IInvocateurMultiple> FAbonnes;
  IPtr<IGestionTraitementDiffere> FTraitements;
};

// The deferred halves of a change of address or port: the removal of the
// old entry, then the addition of the new one. Each reports success.
class TTraitementDiffereSuppressionServeur : public TTraitementDiffere {
 public:
  TTraitementDiffereSuppressionServeur(IListeServeursAdministresADistance* liste, const QString& identifiant);
  bool Executer() override;

 private:
  IPtr<IListeServeursAdministresADistance> FListe;
  QString FIdentifiant;
};

class TTraitementDiffereAjoutServeur : public TTraitementDiffere {
 public:
  TTraitementDiffereAjoutServeur(IListeServeursAdministresADistance* liste,
                                 const TypeServeurAdministreADistance& serveur);
  bool Executer() override;

 private:
  IPtr<IListeServeursAdministresADistance> FListe;
  TypeServeurAdministreADistance FServeur;
};

}  // namespace orvane
