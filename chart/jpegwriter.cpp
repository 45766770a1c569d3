// Placeholder until the JPEG writer lands.
