// The list of the recipient addresses that a data server found incorrect,
// each with the error message it got ("Liste des adresses e-mails
// incorrectes"), read from the bytes the server answers.
//
//   TFicheAdressesIncorrectes fiche(proprietaire);
//   fiche.ChargerAdressesIncorrectes(service->GetAdressesIncorrectes());   // may raise
//   fiche.ExecuterModal();
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "mail/composition/adresses_incorrectes.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace orvane {

class TOvSkinListe;

OV_TEXTE_RESSOURCE(SCaptionAdressesIncorrectes, "Liste des adresses e-mails incorrectes");
OV_TEXTE_RESSOURCE(STitreColonneAdresseIncorrecte, "Adresse e-mail");
OV_TEXTE_RESSOURCE(STitreColonneMessageAdresseIncorrecte, "Message d'erreur");

enum TypeColonneAdressesIncorrectes : uint8_t { TCAI_Adresse, TCAI_Message };

// The entries read from the server; GetArticle gives the entry of a row
// (0 first).
class TInfoAffichageAdressesIncorrectes {
 public:
  void SetAdresses(std::vector<TypeAdresseIncorrecte> adresses) { FAdresses = std::move(adresses); }
  int32_t NombreAdresses() const { return static_cast<int32_t>(FAdresses.size()); }
  // An empty entry outside the rows.
  TypeAdresseIncorrecte GetArticle(int32_t ligne) const;

 private:
  std::vector<TypeAdresseIncorrecte> FAdresses;
};

class TInfoColonneAdressesIncorrectes : public TOvInfoColonneLigne {
 public:
  TInfoColonneAdressesIncorrectes(const TInfoAffichageAdressesIncorrectes* info,
                                  TypeColonneAdressesIncorrectes colonne);
  TypeCelluleLigne CelluleLigne(int32_t ligne) override;
  TypeColonneAdressesIncorrectes Colonne() const { return FColonne; }

 private:
  const TInfoAffichageAdressesIncorrectes* FInfo;
  TypeColonneAdressesIncorrectes FColonne;
};

class TFicheAdressesIncorrectes : public TOvSkinForm {
 public:
  // The column widths kept while the form is resized.
  static constexpr int32_t kLargeurMinAdresse = 200;
  static constexpr int32_t kLargeurMaxAdresse = 300;
  static constexpr int32_t kLargeurMinMessage = 200;

  explicit TFicheAdressesIncorrectes(QWidget* owner = nullptr);

  // Reads the server's bytes (deciphered in memory), then shows the entries
  // under the title row; raises what the reading raises, the list then
  // unchanged.
  void ChargerAdressesIncorrectes(const QByteArray& octets);
  // The address column fills what the message column leaves, kept within
  // its bounds; the message column takes the rest, at least its minimum.
  void AjusterColonnes();

  const TInfoAffichageAdressesIncorrectes& Info() const { return FInfo; }
  TOvSkinListe* Liste() const { return FListe; }

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  TInfoAffichageAdressesIncorrectes FInfo;
  TOvSkinListe* FListe;
  bool FColonnesCreees = false;
};

}  // namespace orvane
