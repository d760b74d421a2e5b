// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QString>

/// The settings fixed at build time. The ones that point at a service can be
/// overridden by the environment, read once at start-up, so that one binary
/// can be pointed at any dev server.
struct BuildSettings {
    QString productName;
    QString version;
    QString applicationId; // io.ombrel.ombreldesk, also the deep-link scheme
    QString identityUrl; // no trailing slash
    QString appId; // the application id at the identity server
    QString oauthClientId;
    QString updateUrl;
    QString updatePublicKey; // Base64 of the two-line minisign key file
    QString tileUrlTemplate; // the map's raster tiles: {z}, {x} and {y} are filled in

    QString deepLinkScheme() const { return applicationId; }

    /// The compiled-in defaults, overridden by OMBREL_IDENTITY_URL, OMBREL_APP_ID,
    /// OMBREL_UPDATE_URL, OMBREL_UPDATE_PUBKEY and OMBREL_TILE_URL where those are set
    /// and non-empty.
    static BuildSettings fromEnvironment(
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
};
