// A support request for the maker's support web service: sender, support
// address, customer number, product, subject, HTML body and attachments
// (files or copies of streams, each under a distinct name). The contact
// service (gestion_contact_assistance.h) uploads the attachments and posts
// the request as the JSON document that JSONValue gives.
//
//   TMailAssistance mail;
//   mail.SetSujet(sujet);
//   mail.AjouterFichier(chemin);                 // a second one of the same name is dropped
//   mail.AjouterFlux(u"CaptureEcran.png"_qs, png);
//   const TJSONObject json = mail.JSONValue();
//
// Not thread-safe: one thread at a time.
#pragma once

#include "serialisation/xml/utilitaire_json.h"

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SPieceJointeIllisible, "La pièce jointe %s ne peut pas être lue.");

// One attachment: its name, the identifier the service gave it, its file
// or the stream that it owns.
class TPieceJointeAssistance {
 public:
  // A file attachment named after the file (without its folder); the file
  // is opened at the first need of its content.
  static std::unique_ptr<TPieceJointeAssistance> CreerPieceJointeAvecChemin(const QString& cheminFichier);
  // An attachment of the stream, which it takes over.
  static std::unique_ptr<TPieceJointeAssistance> CreerPieceJointeAvecFlux(const QString& nom,
                                                                          std::unique_ptr<QIODevice> flux);

  const QString& NomFichier() const { return FNomFichier; }
  void SetNomFichier(const QString& nom) { FNomFichier = nom; }
  const QString& Identifiant() const { return FIdentifiant; }
  void SetIdentifiant(const QString& identifiant) { FIdentifiant = identifiant; }
  const QString& CheminFichier() const { return FCheminFichier; }
  // The content at position 0; a file is opened read-only on first use.
  // Raises SPieceJointeIllisible when the file cannot be opened.
  QIODevice& FluxFichier();
  // The stream's size when one is held, else the file's size on disk.
  int64_t Taille() const;
  // {"Nom", "Identifiant"}; none while the identifier is empty.
  std::optional<TJSONObject> JSONValue() const;
  // Frees the stream (a file is opened again when needed).
  void LibererFlux() { FFluxFichier.reset(); }

 private:
  TPieceJointeAssistance() = default;

  QString FNomFichier;
  QString FIdentifiant;
  QString FCheminFichier;
  std::unique_ptr<QIODevice> FFluxFichier;
};

class TMailAssistance {
 public:
  const QString& Sujet() const { return FSujet; }
  void SetSujet(const QString& valeur) { FSujet = valeur; }
  const QString& Produit() const { return FProduit; }
  void SetProduit(const QString& valeur) { FProduit = valeur; }
  const QString& ClientId() const { return FClientId; }
  void SetClientId(const QString& valeur) { FClientId = valeur; }
  const QString& Expediteur() const { return FExpediteur; }
  void SetExpediteur(const QString& valeur) { FExpediteur = valeur; }
  const QString& Destinataire() const { return FDestinataire; }
  void SetDestinataire(const QString& valeur) { FDestinataire = valeur; }
  // The HTML body.
  const QString& Description() const { return FDescription; }
  void SetDescription(const QString& valeur) { FDescription = valeur; }

  // The sum of the attachments' sizes (saturated at the 32-bit maximum).
  int32_t TailleTotale() const { return FTailleTotale; }
  // The attachments in the order they were added.
  const std::vector<std::unique_ptr<TPieceJointeAssistance>>& ListePJ() const { return FListePJ; }

  // Adds the file under its name; false (nothing added) when the name is
  // taken already (exact comparison).
  bool AjouterFichier(const QString& cheminFichier);
  // Adds a copy of the whole stream (read from its beginning) under the
  // name; false when the name is taken already. A memory stream's bytes
  // are shared, and copied only when either side changes them.
  bool AjouterFlux(const QString& nom, QIODevice& stream);

  // The request document: "AdresseExpediteur", "AdresseDestinataire",
  // "ClientId", "NomProduit", "Sujet", "Corps" (line breaks as LF), then
  // "PiecesJointes" when an attachment has an identifier.
  TJSONObject JSONValue() const;

 private:
  bool Ajouter(std::unique_ptr<TPieceJointeAssistance> pieceJointe);

  QString FSujet;
  QString FProduit;
  QString FClientId;
  QString FExpediteur;
  QString FDestinataire;
  QString FDescription;
  int32_t FTailleTotale = 0;
  std::vector<std::unique_ptr<TPieceJointeAssistance>> FListePJ;
};

}  // namespace orvane
