/*
 * Builds the envelope of one mail, copies it and derives from it the address list for the
 * recipients. Dupliquer rebuilds each text through the two Copie overloads, while
 * AdressesDestinataires only reads the envelope and flattens its lists into one.
 */
#include "mail/composition/courrier_smtp.h"

#include "foundation/base/exceptions.h"

#include <algorithm>

namespace orvane {

TypeCourrierSmtp CreerCourrierSmtp(const QString& identifiant, const TypeNomEtAdresseEMail& expediteur,
                                   const TypeDestinatairesEMail& destinataires, const QString& objet,
                                   bool avecAttachement, const QString& donnees, const QString& complErreur) {
  // The values follow the field order of TypeCourrierSmtp; several are QString, so a swap would
  // still compile.
  return TypeCourrierSmtp{identifiant, expediteur, destinataires, objet, avecAttachement, donnees, complErreur};
}

namespace {

// A text with its own storage.
QString Copie(const QString& texte) { return QString(texte.constData(), texte.size()); }

TypeNomEtAdresseEMail Copie(const TypeNomEtAdresseEMail& partie) {
  return TypeNomEtAdresseEMail{Copie(partie.Nom), Copie(partie.Adresse)};
}

}  // namespace

TypeCourrierSmtp Dupliquer(const TypeCourrierSmtp& courrier) {
  TypeCourrierSmtp copie;
  copie.Identifiant = Copie(courrier.Identifiant);
  copie.Expediteur = Copie(courrier.Expediteur);
  // The copy's lists are indexed without being sized first: a default-built TypeDestinatairesEMail
  // must already hold one list per kind.
  for (size_t genre = 0; genre < courrier.Destinataires.size(); ++genre)
    for (const TypeNomEtAdresseEMail& partie : courrier.Destinataires[genre])
      copie.Destinataires[genre].push_back(Copie(partie));
  copie.Objet = Copie(courrier.Objet);
  copie.AvecAttachement = courrier.AvecAttachement;
  copie.Donnees = Copie(courrier.Donnees);
  copie.ComplErreur = Copie(courrier.ComplErreur);
  return copie;
}

QStringList AdressesDestinataires(const TypeCourrierSmtp& courrier) {
  QStringList adresses;
  for (const TypeNomsEtAdressesEMail& parties : courrier.Destinataires)
    for (const TypeNomEtAdresseEMail& partie : parties) adresses << partie.Adresse;
  if (adresses.isEmpty()) throw Exception(SCourrierSansDestinataire.Charger());
  std::sort(adresses.begin(), adresses.end(),
            [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
  QStringList uniques;
  // Starts empty, and empty addresses sort first, so they equal it and are dropped.
  QString precedente;
  for (const QString& adresse : adresses)
    if (adresse != precedente) {
      uniques << adresse;
      precedente = adresse;
    }
  return uniques;
}

}  // namespace orvane
